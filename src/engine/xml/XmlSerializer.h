// The XML object serialiser: writes an object to an XML file and reads it back.
//
// A type takes part by naming its root element and describing its fields to a visitor, in the
// order they are written:
//
//     struct Tool {
//         static constexpr std::string_view XmlName = "Tool";
//         std::string name;
//         std::int32_t uses = 0;
//         std::vector<std::string> tags;
//         template <class V> void Fields(V& v) { v("name", name); v("uses", uses); v("tags", tags); }
//     };
//
// Field types: std::string, bool, std::int32_t, float, a nested object (any type with XmlName and
// Fields) and std::vector of any of these. Each field is an element named after it; a scalar's
// text is its value, a list holds one element per entry, named after the entry's type ("string",
// "boolean", "int", "float", or the object's XmlName), as .NET's XmlSerializer names them:
//
//     <Tool><name>Axe</name><uses>3</uses><tags><string>sharp</string></tags></Tool>
//
// Reading is forgiving where a file from an older or newer game would differ and strict where a
// value is wrong: a missing element keeps the field's default, an unknown one is reported as a
// warning and skipped; a value that does not parse, an out-of-range number, a field given twice,
// a wrong root element or malformed XML make the whole read fail, with the line and the field in
// the message. A failed read never hands out a half-filled object.
//
// Writing visits the fields of a const object through the same Fields function (one description
// serves both directions); the writing visitor only reads them.
//
// Serialize writes through WriteFileAtomic, so an interrupted write leaves the old file or none,
// never half of one; the file is created when absent, its folder must exist.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/xml/XmlDocument.h"
#include "engine/xml/XmlElement.h"
#include "engine/xml/XmlValue.h"

namespace ew {

template <class T>
concept XmlObject = requires {
    { T::XmlName } -> std::convertible_to<std::string_view>;
};

// What went wrong in a read: the first error (the read stops there) and the warnings before it.
struct XmlReadReport {
    std::string error;  // "line N: Root/field: what is wrong"; empty when the read succeeded
    std::vector<std::string> warnings;
    bool Failed() const { return !error.empty(); }
};

namespace xml_detail {

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
struct ListOf : std::false_type {};
template <class U, class A>
struct ListOf<std::vector<U, A>> : std::true_type {
    using Item = U;
};

template <class T>
std::string_view EntryName() {
    if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, bool>)
        return "boolean";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return "int";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (XmlObject<T>)
        return T::XmlName;
    else
        static_assert(kAlwaysFalse<T>, "list entries are text, bool, int32, float or XML objects");
}

// Non-template pieces, in XmlSerializer.cpp.
bool IsBlank(std::string_view text);
void FailValue(XmlReadReport& report, const XmlElement& element, const std::string& path, XmlValueError error,
               std::string_view expected);
void Fail(XmlReadReport& report, int line, const std::string& path, std::string_view what);

class WriteVisitor {
public:
    explicit WriteVisitor(XmlElement& out) : out_(out) {}

    template <class F>
    void operator()(std::string_view name, const F& field) {
        out_.children.push_back(Write(name, field));
    }

    template <class F>
    static XmlElement Write(std::string_view name, const F& value) {
        XmlElement element;
        element.name = std::string(name);
        if constexpr (std::is_same_v<F, std::string>) {
            element.text = value;
        } else if constexpr (std::is_same_v<F, bool>) {
            element.text = FormatXmlBool(value);
        } else if constexpr (std::is_same_v<F, std::int32_t>) {
            element.text = FormatXmlInt32(value);
        } else if constexpr (std::is_same_v<F, float>) {
            element.text = FormatXmlFloat(value);
        } else if constexpr (ListOf<F>::value) {
            using Item = typename ListOf<F>::Item;
            for (const Item& item : value)
                element.children.push_back(Write(EntryName<Item>(), item));
        } else if constexpr (XmlObject<F>) {
            WriteVisitor fields(element);
            // Fields is written once for both directions; this visitor only reads what it is given
            const_cast<F&>(value).Fields(fields);
        } else {
            static_assert(kAlwaysFalse<F>, "XML fields are text, bool, int32, float, XML objects or lists of them");
        }
        return element;
    }

private:
    XmlElement& out_;
};

class ReadVisitor {
public:
    ReadVisitor(const XmlElement& in, const std::string& path, XmlReadReport& report)
        : in_(in), path_(path), report_(report), used_(in.children.size(), false) {}

    template <class F>
    void operator()(std::string_view name, F& field) {
        if (report_.Failed())
            return;
        const XmlElement* found = nullptr;
        for (std::size_t i = 0; i < in_.children.size(); ++i) {
            if (in_.children[i].name != name)
                continue;
            if (found) {
                Fail(report_, in_.children[i].line, path_ + "/" + std::string(name), "is given twice");
                return;
            }
            found = &in_.children[i];
            used_[i] = true;
        }
        if (found)
            Read(*found, field, path_ + "/" + std::string(name), report_);
    }

    // Warns of the elements that no field asked for.
    void ReportUnknown() const;

    template <class F>
    static void Read(const XmlElement& element, F& value, const std::string& path, XmlReadReport& report) {
        if constexpr (std::is_same_v<F, std::string> || std::is_same_v<F, bool> || std::is_same_v<F, std::int32_t> ||
                      std::is_same_v<F, float>) {
            if (!element.children.empty()) {
                Fail(report, element.children.front().line, path, "holds elements where a value is expected");
                return;
            }
        } else if (!IsBlank(element.text)) {
            Fail(report, element.line, path, "holds text where elements are expected");
            return;
        }

        if constexpr (std::is_same_v<F, std::string>) {
            value = element.text;
        } else if constexpr (std::is_same_v<F, bool>) {
            if (auto parsed = ParseXmlBool(element.text))
                value = *parsed;
            else
                FailValue(report, element, path, XmlValueError::NotABoolean, "a boolean (true or false)");
        } else if constexpr (std::is_same_v<F, std::int32_t>) {
            XmlInt32 parsed = ParseXmlInt32(element.text);
            if (parsed.error == XmlValueError::None)
                value = parsed.value;
            else
                FailValue(report, element, path, parsed.error, "a 32-bit integer");
        } else if constexpr (std::is_same_v<F, float>) {
            XmlFloat parsed = ParseXmlFloat(element.text);
            if (parsed.error == XmlValueError::None)
                value = parsed.value;
            else
                FailValue(report, element, path, parsed.error, "a float");
        } else if constexpr (ListOf<F>::value) {
            using Item = typename ListOf<F>::Item;
            const std::string_view entry = EntryName<Item>();
            F list;
            list.reserve(element.children.size());
            for (std::size_t i = 0; i < element.children.size(); ++i) {
                const XmlElement& child = element.children[i];
                const std::string childPath = path + "[" + std::to_string(i) + "]";
                if (child.name != entry) {
                    Fail(report, child.line, childPath,
                         "is <" + child.name + ">, the list's entries are <" + std::string(entry) + ">");
                    return;
                }
                Item item{};
                Read(child, item, childPath, report);
                if (report.Failed())
                    return;
                list.push_back(std::move(item));
            }
            value = std::move(list);
        } else if constexpr (XmlObject<F>) {
            ReadVisitor fields(element, path, report);
            value.Fields(fields);
            if (!report.Failed())
                fields.ReportUnknown();
        } else {
            static_assert(kAlwaysFalse<F>, "XML fields are text, bool, int32, float, XML objects or lists of them");
        }
    }

private:
    const XmlElement& in_;
    std::string path_;
    XmlReadReport& report_;
    std::vector<bool> used_;
};

// The file side, in XmlSerializer.cpp.
struct XmlFileBytes {
    bool absent = false;
    std::optional<std::string> bytes;
    std::string error;
};
XmlFileBytes ReadXmlFile(const std::filesystem::path& path);
bool WriteXmlFile(const std::filesystem::path& path, const std::string& text, std::string* error);
void LogXmlReadProblems(const std::filesystem::path& path, std::string_view typeName, const XmlReadReport& report);
void LogXmlWriteError(const std::filesystem::path& path, const std::string& error);

}  // namespace xml_detail

template <class T>
struct XmlLoadResult {
    std::optional<T> value;
    bool absent = false;  // no file at the path (then `report` is empty)
    XmlReadReport report;
};

template <XmlObject T>
class XmlSerializer {
public:
    static XmlElement ToElement(const T& data) { return xml_detail::WriteVisitor::Write(T::XmlName, data); }
    static std::string ToText(const T& data) { return WriteXmlDocument(ToElement(data)); }

    static std::optional<T> FromElement(const XmlElement& root, XmlReadReport& report) {
        if (root.name != T::XmlName) {
            xml_detail::Fail(
                report, root.line, root.name,
                "is the root element, a file of " + std::string(T::XmlName) + " has <" + std::string(T::XmlName) + ">");
            return std::nullopt;
        }
        T value{};
        xml_detail::ReadVisitor::Read(root, value, root.name, report);
        if (report.Failed())
            return std::nullopt;
        return value;
    }

    static std::optional<T> FromText(std::string_view bytes, XmlReadReport& report) {
        XmlParseResult parsed = ParseXmlDocument(bytes);
        if (!parsed.root) {
            report.error = std::move(parsed.error);
            return std::nullopt;
        }
        return FromElement(*parsed.root, report);
    }

    // Reads without logging; the caller decides what a missing or bad file means.
    static XmlLoadResult<T> Load(const std::filesystem::path& path) {
        XmlLoadResult<T> result;
        xml_detail::XmlFileBytes file = xml_detail::ReadXmlFile(path);
        if (file.absent) {
            result.absent = true;
        } else if (!file.bytes) {
            result.report.error = std::move(file.error);
        } else {
            result.value = FromText(*file.bytes, result.report);
        }
        return result;
    }

    // The object in the file; none when the file is absent, and none with a logged error when it
    // cannot be read or does not hold a valid T (warnings, such as unknown elements, are logged too).
    static std::optional<T> Deserialize(const std::filesystem::path& path) {
        XmlLoadResult<T> loaded = Load(path);
        if (!loaded.absent)
            xml_detail::LogXmlReadProblems(path, T::XmlName, loaded.report);
        return std::move(loaded.value);
    }

    // Writes `data` to `path` (created when absent, replaced whole otherwise); false, with a
    // logged error, when it cannot be written.
    static bool Serialize(const T& data, const std::filesystem::path& path) {
        std::string error;
        if (xml_detail::WriteXmlFile(path, ToText(data), &error))
            return true;
        xml_detail::LogXmlWriteError(path, error);
        return false;
    }
};

}  // namespace ew
