#pragma once
#include <stdexcept>
#include <string>

// The one error a reader of project or library text throws: the message text that the load or
// paste shows. A read past the last line is a ListIndex error (the load shows it separately).
class ReaderError : public std::runtime_error {
public:
    enum class Kind { Text, ListIndex };
    explicit ReaderError(const std::string &message, Kind kind = Kind::Text)
        : std::runtime_error(message), ErrorKind(kind) {}
    std::string Message() const { return what(); }
    Kind ErrorKind;
};
