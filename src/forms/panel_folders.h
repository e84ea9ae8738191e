// The folder panel as the window's operations see it: where they read the source and destination
// folders and how they re-read the source file list.
#pragma once

#include <functional>
#include <string>

namespace kadoro {

// Given by whoever puts the window together (the folder panel's), or by a test.
struct PanelFolders {
    std::function<std::string()> source;
    std::function<std::string()> destination;
    std::function<void()> rereadFileList;
};

}  // namespace kadoro
