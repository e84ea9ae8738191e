// SPDX-License-Identifier: GPL-3.0-or-later
// Holding back and releasing the run's log lines.
#include "convert/ordered_run_log.h"

#include "common/format_text.h"
#include "common/system_texts.h"

namespace kadoro {

// Numbers the entry, so CurrentChain gives its copies their own chain. The start marker is queued,
// so Pass sees entry boundaries in order.
void OrderedRunLog::BeginEntry() {
    inEntry_ = true;
    ++entryNumber_;
    Add(EntryStart{});
}

// inEntry_ clears at once, but the entry's failure is read and reported only when this EntryEnd
// part is passed.
void OrderedRunLog::EndEntry(EntryFinished finished) {
    inEntry_ = false;
    Add(EntryEnd{std::move(finished)});
}

void OrderedRunLog::AddCopy(std::uint64_t copyId, CopySlotLines lines) {
    Add(Copy{copyId, std::move(lines)});
}

// A settlement may come before Pass reaches its Copy part; it waits in settled_. Release then
// drains the parts held behind copies now settled.
void OrderedRunLog::SettleCopy(std::uint64_t copyId, CopySettlement settlement,
                               std::string placedName) {
    settled_[copyId] = {settlement, std::move(placedName)};
    Release();
}

// A part passes straight through only when nothing is waiting; otherwise it queues, which keeps
// run order.
void OrderedRunLog::Add(Part part) {
    if (waiting_.empty() && Pass(part)) return;
    waiting_.push_back(std::move(part));
}

void OrderedRunLog::Release() {
    while (!waiting_.empty() && Pass(waiting_.front()))
        waiting_.pop_front();
}

bool OrderedRunLog::Pass(Part& part) {
    if (auto* copy = std::get_if<Copy>(&part)) {
        const auto found = settled_.find(copy->id);
        // An unsettled copy holds back every part behind it.
        if (found == settled_.end()) return false;
        const Settled settled = std::move(found->second);
        settled_.erase(found);
        // A copy after the entry's failure is consumed without writing.
        if (!entryFailure_) WriteCopyLines(copy->lines, settled);
        return true;
    }
    if (std::holds_alternative<EntryStart>(part)) {
        entryFailure_.reset();
        passingEntry_ = true;
    } else if (auto* end = std::get_if<EntryEnd>(&part)) {
        passingEntry_ = false;
        // The failure is cleared before the callback, so the lines after this entry pass again.
        const auto failure = std::exchange(entryFailure_, std::nullopt);
        if (end->finished) end->finished(failure);
    } else if (entryFailure_) {
        // The entry stopped at a failed copy: what it wrote after that is not passed on.
    } else if (const auto* line = std::get_if<Line>(&part)) {
        sink_.AppendLine(line->text);
    } else {
        sink_.ScrollToEnd();
    }
    return true;
}

void OrderedRunLog::WriteCopyLines(const CopySlotLines& lines, const Settled& settled) {
    // A copy placed under another name logs that name instead of the one it was found free under.
    const std::string& name = settled.placedName.empty() ? lines.newName : settled.placedName;
    sink_.AppendLine(FormatText(texts::kNewName, name.c_str()));
    const CopySettlement settlement = settled.settlement;
    switch (settlement) {
        // Committed returns before the failure check, so only the other outcomes stop the entry.
        case CopySettlement::Committed:
            if (!lines.deletedLine.empty()) sink_.AppendLine(lines.deletedLine);
            return;
        case CopySettlement::CopyFailed:
            sink_.AppendLine(lines.copyErrorLine);
            break;
        case CopySettlement::DeleteFailed:
            sink_.AppendLine(lines.deletedLine);
            sink_.AppendLine(texts::kDeleteFailed);
            break;
        // Withdrawn writes only the name line, yet it still stops the entry below.
        case CopySettlement::Withdrawn:
            break;
    }
    // Only inside an entry does a failure end anything.
    if (passingEntry_) entryFailure_ = settlement;
}

}  // namespace kadoro
