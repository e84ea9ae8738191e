// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert's JSON records.
#include "cli/file_record.h"

#include "common/cp932_decoding.h"
#include "common/json_text.h"

namespace kadoro::cli {
namespace {

// "key":"text", and, where text is no UTF-8, "key_bytes":"<hex>" with its exact bytes.
void AddText(std::string& json, const char* key, const std::string& text) {
    // The value always goes out as a JSON string, even when it is no UTF-8; the "_bytes" key
    // follows it only then, so a reader can still recover the exact name.
    json += std::string(",\"") + key + "\":" + JsonString(text);
    if (!IsValidUtf8(text))
        json += std::string(",\"") + key + "_bytes\":\"" + HexBytes(text) + "\"";
}

// An empty text becomes JSON null rather than "", so a reader can tell "none" apart from a value.
// For example, a file of no camera kind has kind "" and gets "kind":null.
void AddOptionalText(std::string& json, const char* key, const std::string& text) {
    if (text.empty()) {
        json += std::string(",\"") + key + "\":null";
    } else {
        AddText(json, key, text);
    }
}

}  // namespace

std::string KindText(const std::optional<CameraFileKind>& kind) {
    return kind ? std::string(RowOf(*kind).name) : std::string();
}

// Every record starts with "source" and holds kind, new_name, destination, source_deleted, result
// and reason in that order. For example:
// {"source":"a.JPG","kind":"JPEG","new_name":"n.jpg","destination":"d/n.jpg","source_deleted":false,"result":"converted","reason":null}.
std::string FormatJsonRecord(const FileRecord& record, bool dryRun) {
    std::string json = "{\"source\":" + JsonString(record.sourcePath);
    // Written here rather than through AddText because it is the first key and takes no leading
    // comma.
    if (!IsValidUtf8(record.sourcePath)) {
        json += ",\"source_bytes\":\"" + HexBytes(record.sourcePath) + "\"";
    }
    AddOptionalText(json, "kind", record.kind);
    // Unlike the optional keys, "index" is left out entirely when empty instead of being written
    // as null.
    if (!record.indexPath.empty()) AddText(json, "index", record.indexPath);
    AddOptionalText(json, "new_name", record.newName);
    AddOptionalText(json, "destination", record.destinationPath);
    json += std::string(",\"source_deleted\":") + (record.sourceDeleted ? "true" : "false");
    json += ",\"result\":" + JsonString(record.result);
    AddOptionalText(json, "reason", record.reason);
    // The key appears only on a dry run; otherwise it is absent, not false.
    if (dryRun) json += ",\"dry_run\":true";
    json += "}";
    return json;
}

}  // namespace kadoro::cli
