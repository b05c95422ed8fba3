// The non-template parts of the XML object serialiser: messages, file reads and atomic writes.
#include "engine/xml/XmlSerializer.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/fs/FileIO.h"

namespace ew::xml_detail {
namespace {

// A bad value is quoted in the message, cut short so that a stray blob does not flood the log.
std::string Quote(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string quoted(1, '"');
    quoted.append(text.substr(0, kShown));
    // Text of exactly 40 bytes is quoted whole; 41 bytes show the first 40 and then the dots.
    if (text.size() > kShown)
        quoted.append("...");
    quoted.push_back('"');
    return quoted;
}

}  // namespace

// Empty text counts as blank, so a list or object element passes the check in Read whether it
// holds nothing or just the indentation around its children.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

void Fail(XmlReadReport& report, int line, const std::string& path, std::string_view what) {
    // The first error stays, whatever is reported after it.
    if (report.Failed())
        return;
    // The fixed prefix keeps the message non-empty even for an empty `what`; Failed() tests
    // nothing else.
    report.error = "line " + std::to_string(line) + ": <" + path + "> " + std::string(what);
}

// `expected` brings its own article because it ends the sentence: 12x gives "12x" is not a 32-bit
// integer, 3000000000 gives "3000000000" is out of range for a 32-bit integer.
void FailValue(XmlReadReport& report, const XmlElement& element, const std::string& path, XmlValueError error,
               std::string_view expected) {
    const std::string value = Quote(element.text);
    if (error == XmlValueError::OutOfRange)
        Fail(report, element.line, path, value + " is out of range for " + std::string(expected));
    else
        Fail(report, element.line, path, value + " is not " + std::string(expected));
}

// used_ runs parallel to in_.children and is filled while Fields visits the object, so this must
// run after Fields; any sooner, fields not yet visited would be reported as unknown.
void ReadVisitor::ReportUnknown() const {
    for (std::size_t i = 0; i < in_.children.size(); ++i) {
        if (used_[i])
            continue;
        const XmlElement& child = in_.children[i];
        report_.warnings.push_back("line " + std::to_string(child.line) + ": <" + path_ + "/" + child.name +
                                   "> is not a field of <" + in_.name + ">, skipped");
    }
}

XmlFileBytes ReadXmlFile(const std::filesystem::path& path) {
    XmlFileBytes out;
    std::error_code ec;
    // If the check itself fails, ec is set and the file is not called absent; the read below is
    // tried instead.
    if (!std::filesystem::exists(path, ec) && !ec) {
        out.absent = true;
        return out;
    }
    try {
        out.bytes = ReadWholeFile(path);
    } catch (const std::exception& e) {
        // bytes stays unset here, which is how Load tells a failed read from an empty file.
        out.error = std::string("cannot be read (") + e.what() + ")";
    }
    return out;
}

bool WriteXmlFile(const std::filesystem::path& path, const std::string& text, std::string* error) {
    try {
        WriteFileAtomic(path, text);
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
}

// Deserialize calls this after successful reads too, so warnings may appear for an object that was
// loaded.
void LogXmlReadProblems(const std::filesystem::path& path, std::string_view typeName, const XmlReadReport& report) {
    for (const std::string& warning : report.warnings)
        Log::Warning(path.string() + ": " + warning);
    if (report.Failed())
        Log::Error(path.string() + ": not read as " + std::string(typeName) + ": " + report.error);
}

void LogXmlWriteError(const std::filesystem::path& path, const std::string& error) {
    Log::Error(path.string() + ": not written: " + error);
}

}  // namespace ew::xml_detail
