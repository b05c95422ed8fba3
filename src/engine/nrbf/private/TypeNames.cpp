// Library and generic type name matching. Names come from hostile streams: the parser is bounded
// in nesting and treats anything it cannot read as a mismatch.
#include "engine/nrbf/TypeNames.h"

#include <string>
#include <vector>

namespace ew::nrbf {
namespace {

// Depth starts at 0 for the outermost name, so arguments may nest eight levels deep and a ninth
// fails the parse. Type recurses once per level, so this bound also caps the recursion in Same.
constexpr int kMaxGenericDepth = 8;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only; bytes of non-ASCII characters must be identical, whatever the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct LibraryName {
    std::string_view simple;
    std::string_view culture = "neutral";
    std::string_view token = "null";
};

// Splits the text at its commas and keeps the simple name, Culture and PublicKeyToken. Version and
// other keys are dropped, so they never affect a match. An absent or empty value counts as the
// default, and the last of a repeated key wins.
LibraryName ParseLibrary(std::string_view text) {
    LibraryName out;
    std::size_t comma = text.find(',');
    out.simple = Trim(text.substr(0, comma));
    while (comma != std::string_view::npos) {
        text.remove_prefix(comma + 1);
        comma = text.find(',');
        std::string_view part = Trim(text.substr(0, comma));
        std::size_t eq = part.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = Trim(part.substr(0, eq)), value = Trim(part.substr(eq + 1));
        if (EqualsIgnoringCase(key, "Culture")) out.culture = value.empty() ? "neutral" : value;
        if (EqualsIgnoringCase(key, "PublicKeyToken")) out.token = value.empty() ? "null" : value;
    }
    return out;
}

struct TypeName;
struct QualifiedName {
    std::vector<TypeName> type;  // exactly one; a vector because TypeName is incomplete here
    std::string_view library;    // empty when the argument names no library
};
// The views point into the string given to the Parser, so that string must outlive the parsed
// tree.
struct TypeName {
    std::string_view name;
    std::vector<QualifiedName> args;
    std::string_view suffix;  // array brackets after the arguments ("[]")
};

// Recursive descent over one name with a single cursor. "A[[B, Lib]][]" gives the name "A", one
// argument with type "B" and library "Lib", and the suffix "[]".
class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    // A type name up to an unbracketed ',' or ']' (or the end).
    bool Type(TypeName& out, int depth) {
        if (depth > kMaxGenericDepth) return false;
        std::size_t start = i_;
        while (i_ < s_.size() && s_[i_] != '[' && s_[i_] != ',' && s_[i_] != ']') ++i_;
        out.name = s_.substr(start, i_ - start);
        if (out.name.empty()) return false;
        // Two opening brackets start an argument list, while "[]" or "[,]" is an array suffix and
        // is left for the loop further down.
        if (i_ + 1 < s_.size() && s_[i_] == '[' && s_[i_ + 1] == '[') {
            ++i_;  // the list's '['
            while (true) {
                if (i_ >= s_.size() || s_[i_] != '[') return false;
                ++i_;
                QualifiedName arg;
                arg.type.emplace_back();
                if (!Type(arg.type.back(), depth + 1)) return false;
                if (i_ < s_.size() && s_[i_] == ',') {
                    std::size_t lib = ++i_;
                    // The library runs to the closing bracket, so its own commas stay part of it.
                    while (i_ < s_.size() && s_[i_] != ']') {
                        if (s_[i_] == '[') return false;
                        ++i_;
                    }
                    arg.library = Trim(s_.substr(lib, i_ - lib));
                    // A comma with nothing after it is rejected, which leaves an empty library to
                    // mean only that none was named.
                    if (arg.library.empty()) return false;
                }
                if (i_ >= s_.size() || s_[i_] != ']') return false;
                ++i_;
                out.args.push_back(std::move(arg));
                if (i_ < s_.size() && s_[i_] == ',') {
                    // The next argument's '[' must follow at once; a space after this comma fails
                    // the parse.
                    ++i_;
                    continue;
                }
                if (i_ < s_.size() && s_[i_] == ']') {
                    ++i_;
                    break;
                }
                return false;
            }
        }
        start = i_;
        while (i_ < s_.size() && s_[i_] == '[') {
            while (i_ < s_.size() && s_[i_] != ']') {
                if (s_[i_] != '[' && s_[i_] != ',') return false;
                ++i_;
            }
            if (i_ >= s_.size()) return false;
            ++i_;
        }
        out.suffix = s_.substr(start, i_ - start);
        return true;
    }
    // Type also succeeds when it stops early, as at the comma in "A, Lib", so callers must check
    // this to reject leftover text.
    bool AtEnd() const { return i_ == s_.size(); }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

bool Same(const TypeName& a, const TypeName& b) {
    if (a.name != b.name || a.suffix != b.suffix || a.args.size() != b.args.size()) return false;
    for (std::size_t i = 0; i < a.args.size(); ++i) {
        const QualifiedName& x = a.args[i];
        const QualifiedName& y = b.args[i];
        // A library named on one side only is a mismatch, not a wildcard.
        if (x.library.empty() != y.library.empty()) return false;
        if (!x.library.empty() && !LibraryMatches(x.library, y.library)) return false;
        if (!Same(x.type.front(), y.type.front())) return false;
    }
    return true;
}

}  // namespace

bool LibraryMatches(std::string_view inStream, std::string_view wanted) {
    const LibraryName a = ParseLibrary(inStream), b = ParseLibrary(wanted);
    return !a.simple.empty() && EqualsIgnoringCase(a.simple, b.simple) && EqualsIgnoringCase(a.culture, b.culture) &&
           EqualsIgnoringCase(a.token, b.token);
}

bool TypeNameMatches(std::string_view inStream, std::string_view wanted) {
    // Identical text matches without being parsed, so this holds even for names the parser would
    // reject. Past this point type names stay case-sensitive, and only library names are compared
    // loosely.
    if (inStream == wanted) return true;
    TypeName a, b;
    Parser pa(inStream), pb(wanted);
    if (!pa.Type(a, 0) || !pa.AtEnd() || !pb.Type(b, 0) || !pb.AtEnd()) return false;
    return Same(a, b);
}

}  // namespace ew::nrbf
