// SPDX-License-Identifier: GPL-3.0-or-later
// The naming module: the eleven naming schemes and the texts a new file name is built from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/path_text.h"

namespace kadoro {

enum class FileKind { J6i, Jpg };

inline constexpr int kSchemeCount = 11;

// The year as the schemes print it, in four digits ("Y4") and in two ("YY").
struct YearTexts {
    std::string fourDigits;
    std::string twoDigits;
};

// A .J6I header's year as stored (BCD read as a number): its full year by the header's rule,
// and the stored digits themselves; an invalid BCD byte prints as the number it gives.
YearTexts J6iHeaderYear(int storedYear);
// A calendar year counted from 1900, as std::tm holds it (2003 is 103): its full year, and the
// year within its century.
YearTexts CalendarYear(int yearsSince1900);

// The values a scheme may print.
struct NameFields {
    YearTexts year;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::string sequenceText;
    std::string sizeLabel;
    std::string qualityLetter;
    std::string cameraLabel;
};

struct JpgLabels {
    std::string sizeLabel;
    std::string qualityLetter;
    std::string cameraLabel;
};

// The text the scheme list shows for a scheme index, or empty outside 0-10.
std::string_view SchemeItemText(int schemeIndex);

bool IsValidScheme(int schemeIndex);

// The "###" of the scheme names. With sequenceNumber -1 it comes from the (at most three)
// characters before the file name's last dot, read as a decimal number; otherwise "%03d" of
// sequenceNumber, with "-%03d" of subNumber when that is not -1.
std::string MakeSequenceText(std::string_view fileName, int sequenceNumber, int subNumber);

// Size label, quality letter and camera label of a .JPG name, from its camera record.
JpgLabels MakeJpgLabels(std::string_view maker, int resolution, int imageSize);

// The base new name of a file of the kind under the scheme; nothing for an invalid scheme index.
std::optional<std::string> BuildNewName(FileKind kind, int schemeIndex, const NameFields& fields);

// Remembers, for the length of one run, where the search for a free name ended for each base
// name, so that many files with one base name do not each test every taken suffix again. Names
// only become free again when the run deletes a file in the destination folder; the run then
// calls Forget, and the next search starts from the base name as a fresh search would.
class FreeNameMemo {
public:
    int StartCounter(const std::string& basePath) const;
    void Remember(const std::string& basePath, int counter);
    void Forget() { nextCounter_.clear(); }

private:
    std::unordered_map<std::string, int> nextCounter_;
};

struct FreeName {
    std::string name;  // without folder
    std::string path;  // the full target path
    int counter = 0;   // its suffix number; 0 for the base name itself
};

// The name the free-name search tries at counter: the base name itself at 0, else the base name
// with the suffix -001, -002, ... (-1000 past -999) before its extension.
std::string CandidateName(std::string_view baseName, int counter, FileKind kind);

class PendingNames;

// The base name if nothing of that name is in the destination folder, else the first free name
// with the suffix -001, -002, ... (-1000 past -999). Reserves nothing itself. With pending, a
// name reserved by a copy in flight counts as taken, a name that a copy in flight is about to
// free by deleting its source is waited for, and a name a preview counts as gone is free.
FreeName FindFreeName(std::string_view destinationFolder, std::string_view baseName, FileKind kind,
                      FreeNameMemo* memo = nullptr, PendingNames* pending = nullptr);

}  // namespace kadoro
