// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the hidden temporaries that copies are staged in: each says which process made
// it and, where a final name was reserved empty for it, that name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kadoro {

// What a temporary's name says about it.
struct TemporaryNameParts {
    int ownerProcess = 0;
    std::string reservedTarget;  // the final name reserved empty for it, when there is one
};

// A fresh name of the temporaries' pattern, unique to this process and call; nothing is created.
std::string NewTemporaryName(std::string_view reservedTarget = {});

// A name as NewTemporaryName makes them, read back; nothing for any other name.
std::optional<TemporaryNameParts> ParseTemporaryName(std::string_view name);

}  // namespace kadoro
