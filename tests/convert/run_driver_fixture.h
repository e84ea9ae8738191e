// SPDX-License-Identifier: GPL-3.0-or-later
// The run driver's tests on real folders: a source and a destination folder of their own, the
// request that names the files, and the log the run writes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/log_sink.h"
#include "convert/run_driver.h"
#include "platform/path_text.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/temp_folder.h"

namespace kadoro {

class RunDriverTest : public testing::Test {
protected:
    RunDriverTest() {
        request_.sourceFolder = folder_.MakeFolder("card");
        request_.destinationFolder = folder_.MakeFolder("out");
        request_.options = {8, false};
    }
    void AddJ6i(const std::string& name, bool selected = true, test::J6iFixture fixture = {}) {
        test::WriteJ6iFile(request_.sourceFolder + "/" + name, fixture);
        request_.files.push_back({name, selected});
    }
    void AddOther(const std::string& name) {
        test::WriteJ6iFile(request_.sourceFolder + "/" + name);
        request_.files.push_back({name, true});
    }
    RunSummary Run() { return RunConversion(request_, log_); }
    std::string Source(const std::string& name) const {
        return JoinFolderPath(request_.sourceFolder, name);
    }
    std::vector<std::string> SourceFiles() const {
        return test::FolderEntries(request_.sourceFolder);
    }
    std::vector<std::string> Converted() const {
        return test::FolderEntries(request_.destinationFolder);
    }

    test::TempFolder folder_;
    RunRequest request_;
    CollectingLogSink log_;
};

}  // namespace kadoro
