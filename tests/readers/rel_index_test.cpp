// SPDX-License-Identifier: GPL-3.0-or-later
// The .REL record chain walked over bytes in memory: what is listed, with which numbers, and how
// each kind of damaged index ends the walk.
#include "readers/rel_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "support/rel_fixture.h"

namespace kadoro {
namespace {

using test::Group;
using test::OtherPosition;
using test::RelFixture;
using test::SingleImage;
using test::WithCount;
using test::WithLength;
using Events = std::vector<std::string>;

// What the walk handed on: "NAME 3" for an image listed alone, "NAME 3-2" for the second image
// of group 3, and "|" where an index record was done.
struct Walk {
    // How WalkRelIndex ended. WalkOver seeds it with EndMarker, but the call's result always
    // overwrites that.
    RelWalkEnd end;
    Events events;
};

// Runs WalkRelIndex and records each callback in the order it came. The image callback returns
// Stop once an image named stopAt arrives, so with the default empty stopAt only an image with an
// empty name could stop the walk that way.
Walk WalkOver(std::span<const std::uint8_t> bytes, const std::string& stopAt = "") {
    Walk walk{RelWalkEnd::EndMarker, {}};
    RelWalkCallbacks callbacks;
    callbacks.image = [&](const RelListedImage& image) {
        std::string event = image.name + " " + std::to_string(image.sequenceNumber);
        // A subNumber of -1 marks an image listed alone, so only group members get the "-n"
        // suffix. For example, E, third in group 3, becomes "E 3-3".
        if (image.subNumber != -1) event += "-" + std::to_string(image.subNumber);
        walk.events.push_back(event);
        // The stopping image is recorded before Stop is returned, so it is the last event the walk
        // hands on.
        return image.name == stopAt ? RelVisit::Stop : RelVisit::Continue;
    };
    // Fires once per finished index record, whether that record listed one image, several or none.
    callbacks.indexRecordDone = [&] { walk.events.push_back("|"); };
    walk.end = WalkRelIndex(bytes, callbacks);
    return walk;
}

// Four index records: singles A and B take numbers 1 and 2, the group C, D, E shares number 3 with
// sub-numbers 1 to 3, and F takes 4.
RelFixture WorkedExample() {
    RelFixture fixture;
    fixture.records = {SingleImage("A"), SingleImage("B"), Group({"C", "D", "E"}),
                       SingleImage("F")};
    return fixture;
}

// One "|" per index record, so the three images of the group are followed by a single "|".
const Events kWorkedExampleEvents = {"A 1",   "|",     "B 2", "|",   "C 3-1",
                                     "D 3-2", "E 3-3", "|",   "F 4", "|"};

// Keeps only the first size bytes, so the buffer ends inside whichever part of the index the case
// is named after.
test::Bytes Cut(test::Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// No end marker and no bytes after the last record: a walk over this can only end by running out
// of bytes or by damage.
RelFixture Unterminated(std::vector<test::RelRecord> records) {
    RelFixture fixture;
    fixture.records = std::move(records);
    fixture.endMarker = false;
    fixture.trailingBytes = 0;
    return fixture;
}

TEST(RelIndexTest, WorkedExampleNumbersSinglesAndGroups) {
    const Walk walk = WalkOver(test::MakeRelBytes(WorkedExample()));
    EXPECT_EQ(walk.end, RelWalkEnd::EndMarker);
    EXPECT_EQ(walk.events, kWorkedExampleEvents);
}

TEST(RelIndexTest, StopEndsTheWalkAtOnce) {
    // E and F are never listed and the group gets no "|", because Stop ends the walk inside the
    // record.
    const Walk walk = WalkOver(test::MakeRelBytes(WorkedExample()), "D");
    EXPECT_EQ(walk.end, RelWalkEnd::Stopped);
    EXPECT_EQ(walk.events, (Events{"A 1", "|", "B 2", "|", "C 3-1", "D 3-2"}));
}

struct WalkCase {
    const char* name;
    test::Bytes bytes;
    RelWalkEnd expectedEnd;
    Events expectedEvents;
    // Lets gtest print just the case name rather than the byte buffer when a case fails.
    friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

class RelIndexWalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(RelIndexWalkTest, ListsAndEnds) {
    const Walk walk = WalkOver(GetParam().bytes);
    EXPECT_EQ(walk.end, GetParam().expectedEnd);
    EXPECT_EQ(walk.events, GetParam().expectedEvents);
}

// A well-formed index with the fixture's default header, end marker and trailing bytes.
test::Bytes Index(std::vector<test::RelRecord> records) {
    RelFixture fixture;
    fixture.records = std::move(records);
    return test::MakeRelBytes(fixture);
}

// Every well-formed index here ends at its end marker. Record type 3 counts as a single image.
// Types 0, 2, 5 and 0xFF list nothing and take no number, yet still close a record with "|". Other
// positions are skipped by their length and give no "|" at all. An empty group still uses up a
// number, so the A after it is 2. Names stop at their first NUL or fill all eight bytes.
INSTANTIATE_TEST_SUITE_P(
    Records, RelIndexWalkTest,
    testing::Values(WalkCase{"EndMarkerAtTheStartOfTheChain", Index({}), RelWalkEnd::EndMarker, {}},
                    WalkCase{"Type3IsASingleImage",
                             Index({SingleImage("A", 3), SingleImage("B", 1), SingleImage("C", 3)}),
                             RelWalkEnd::EndMarker,
                             {"A 1", "|", "B 2", "|", "C 3", "|"}},
                    WalkCase{"IgnoredTypesTakeNoNumberButEndARecord",
                             Index({SingleImage("X", 0), SingleImage("X", 2), SingleImage("A"),
                                    SingleImage("X", 5), SingleImage("X", 0xFF), SingleImage("B")}),
                             RelWalkEnd::EndMarker,
                             {"|", "|", "A 1", "|", "|", "|", "B 2", "|"}},
                    WalkCase{"OtherPositionsAreSteppedOverByTheirLength",
                             Index({OtherPosition(30), SingleImage("A"),
                                    OtherPosition(0, {'U', 'V'}), OtherPosition(3, {0xFF, 0x00}),
                                    OtherPosition(255, {0x00, 0xFF}), SingleImage("B")}),
                             RelWalkEnd::EndMarker,
                             {"A 1", "|", "B 2", "|"}},
                    WalkCase{"GroupOfOneIsNumberedAsAGroup",
                             Index({Group({"A"}), SingleImage("B")}),
                             RelWalkEnd::EndMarker,
                             {"A 1-1", "|", "B 2", "|"}},
                    WalkCase{"EmptyGroupTakesANumber",
                             Index({Group({}), SingleImage("A")}),
                             RelWalkEnd::EndMarker,
                             {"|", "A 2", "|"}},
                    WalkCase{"NulPaddedNamesEndAtTheirFirstNul",
                             Index({SingleImage("ABC"), SingleImage(std::string("AB\0XYZ", 6))}),
                             RelWalkEnd::EndMarker,
                             {"ABC 1", "|", "AB 2", "|"}},
                    WalkCase{"EightCharacterNamesFillTheirFields",
                             Index({Group({"ABCDEFGH", "IJKLMNOP"}), SingleImage("QRSTUVWX")}),
                             RelWalkEnd::EndMarker,
                             {"ABCDEFGH 1-1", "IJKLMNOP 1-2", "|", "QRSTUVWX 2", "|"}},
                    WalkCase{"MultiByteNamesPass",
                             Index({SingleImage("\x83\x4A\x83\x81\x83\x89")}),
                             RelWalkEnd::EndMarker,
                             {"\x83\x4A\x83\x81\x83\x89 1", "|"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Damaged input: no bytes or a wrong first byte gives NotRelIndex. Any index that runs out early
// gives Truncated, with events only for records read in full before the damage.
INSTANTIATE_TEST_SUITE_P(
    Damaged, RelIndexWalkTest,
    testing::Values(
        WalkCase{"NoBytes", {}, RelWalkEnd::NotRelIndex, {}},
        WalkCase{"WrongFirstByte",
                 [] {
                     RelFixture fixture = WorkedExample();
                     // A first byte of 0x81 in place of the fixture's default rejects the whole
                     // buffer before any record is listed, even though the records after it are
                     // intact.
                     fixture.magic = 0x81;
                     return test::MakeRelBytes(fixture);
                 }(),
                 RelWalkEnd::NotRelIndex,
                 {}},
        WalkCase{"ShorterThanTheHeader", Cut(Index({}), 100), RelWalkEnd::Truncated, {}},
        WalkCase{"NoEndMarker",
                 test::MakeRelBytes(Unterminated({SingleImage("A")})),
                 RelWalkEnd::Truncated,
                 {"A 1", "|"}},
        WalkCase{"HalfAnEndMarker",
                 Cut(Index({SingleImage("A")}), 512 + 22 + 1),
                 RelWalkEnd::Truncated,
                 {"A 1", "|"}},
        WalkCase{"LengthBytePastTheEnd",
                 Cut(Index({SingleImage("A")}), 512 + 3),
                 RelWalkEnd::Truncated,
                 {}},
        WalkCase{
            "RecordLengthPastTheEnd",
            test::MakeRelBytes(Unterminated({SingleImage("A"), WithLength(SingleImage("B"), 200)})),
            RelWalkEnd::Truncated,
            {"A 1", "|"}},
        WalkCase{"TypeBytePastTheEnd",
                 Cut(test::MakeRelBytes(Unterminated({WithLength(SingleImage("A"), 0)})), 512 + 7),
                 RelWalkEnd::Truncated,
                 {}},
        WalkCase{"NamePastTheEnd",
                 Cut(test::MakeRelBytes(Unterminated({WithLength(SingleImage("A"), 4)})), 512 + 20),
                 RelWalkEnd::Truncated,
                 {}},
        WalkCase{"GroupNamesPastTheEnd",
                 test::MakeRelBytes(Unterminated({SingleImage("A"), WithCount(Group({"C", "D"}), 5),
                                                  SingleImage("E")})),
                 RelWalkEnd::Truncated,
                 {"A 1", "|"}},
        WalkCase{"OtherPositionPastTheEnd",
                 test::MakeRelBytes(Unterminated({SingleImage("A"), OtherPosition(255)})),
                 RelWalkEnd::Truncated,
                 {"A 1", "|"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A group's names are read whatever its record length says, so all 40 names are listed before the
// walk runs off the end.
TEST(RelIndexTest, GroupNamesAreReadPastTheRecordLength) {
    std::vector<std::string> names;
    Events expected;
    // Names N01 to N40, each expected as sub-number i of group 1.
    for (int i = 1; i <= 40; ++i) {
        char name[8];
        // "N%02d" gives three characters plus the NUL for these i, which fits the 8-byte buffer.
        std::snprintf(name, sizeof name, "N%02d", i);
        names.push_back(name);
        expected.push_back(std::string(name) + " 1-" + std::to_string(i));
    }
    // The whole group closes with a single "|".
    expected.push_back("|");
    // 40 names take 320 bytes, far more than the 259 that a length byte can cover; the chain
    // then runs on through the names and off the end.
    const Walk walk = WalkOver(test::MakeRelBytes(Unterminated({Group(names)})));
    EXPECT_EQ(walk.end, RelWalkEnd::Truncated);
    EXPECT_EQ(walk.events, expected);
}

// Cuts the worked example at every length from one byte to one short of the whole. Each cut must
// end Truncated, list a prefix of the full events, and stop on a record boundary.
TEST(RelIndexTest, EveryCutOfAnIndexEndsTruncatedAfterWhatItHolds) {
    RelFixture fixture = WorkedExample();
    // With no trailing bytes, the last byte of whole belongs to the end marker, so every shorter
    // prefix cuts into the marker or before it.
    fixture.trailingBytes = 0;
    const test::Bytes whole = test::MakeRelBytes(fixture);
    for (std::size_t size = 1; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        // A prefix of the whole buffer: a walk that looked past it would find the end marker.
        const Walk walk = WalkOver(std::span(whole).first(size));
        EXPECT_EQ(walk.end, RelWalkEnd::Truncated);
        // ASSERT rather than EXPECT, so that std::equal below never reads past the end of
        // kWorkedExampleEvents.
        ASSERT_LE(walk.events.size(), kWorkedExampleEvents.size());
        EXPECT_TRUE(
            std::equal(walk.events.begin(), walk.events.end(), kWorkedExampleEvents.begin()));
        // A record is handed on only when all of it was read.
        EXPECT_TRUE(walk.events.empty() || walk.events.back() == "|");
    }
}

// A name that must end the walk with UnsafeName, before any image of its record is handed on.
struct UnsafeCase {
    const char* name;
    std::string unsafeName;
    friend void PrintTo(const UnsafeCase& c, std::ostream* os) { *os << c.name; }
};

class RelIndexUnsafeNameTest : public testing::TestWithParam<UnsafeCase> {};

// Each name is checked twice: as a single between A and B, and as the middle name of a group.
TEST_P(RelIndexUnsafeNameTest, EndsTheWalkBeforeTheRecord) {
    const Walk single =
        WalkOver(Index({SingleImage("A"), SingleImage(GetParam().unsafeName), SingleImage("B")}));
    EXPECT_EQ(single.end, RelWalkEnd::UnsafeName);
    // Only A's record, completed before the unsafe one, is handed on; B is never reached.
    EXPECT_EQ(single.events, (Events{"A 1", "|"}));

    // No image of a group is handed on when any of its names is unsafe.
    const Walk group =
        WalkOver(Index({SingleImage("A"), Group({"C", GetParam().unsafeName, "D"})}));
    EXPECT_EQ(group.end, RelWalkEnd::UnsafeName);
    EXPECT_EQ(group.events, (Events{"A 1", "|"}));
}

// Empty names, "." and "..", forward and back slashes, bytes below 0x20 and 0x7F each end the
// walk.
INSTANTIATE_TEST_SUITE_P(
    Names, RelIndexUnsafeNameTest,
    testing::Values(UnsafeCase{"Empty", ""}, UnsafeCase{"Dot", "."}, UnsafeCase{"DotDot", ".."},
                    UnsafeCase{"Slash", "a/b"}, UnsafeCase{"ParentFolder", "../decoy"},
                    UnsafeCase{"RootFolder", "/etc/x"}, UnsafeCase{"Backslash", "a\\b"},
                    UnsafeCase{"ControlByte", "AB\x01"}, UnsafeCase{"Newline", "A\nB"},
                    UnsafeCase{"DeleteByte", "A\x7F"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadoro
