// Errors of the serialiser. A FormatError names the byte offset where a stream stopped making
// sense; a MappingError is a well-formed stream (or object graph) that does not fit the
// registered classes.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace ew::nrbf {

class FormatError : public std::runtime_error {
public:
    FormatError(size_t offset, const std::string& problem)
        : std::runtime_error("nrbf: byte " + std::to_string(offset) + ": " + problem), offset_(offset) {}
    size_t Offset() const { return offset_; }

private:
    size_t offset_;
};

class MappingError : public std::runtime_error {
public:
    explicit MappingError(const std::string& problem) : std::runtime_error("nrbf: " + problem) {}
};

}  // namespace ew::nrbf
