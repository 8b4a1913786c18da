#pragma once
// Bad designer data, reported as one line that names the file and the JSON path:
//   assets/templates/Runner.json: /components/0/speed: expected a number
// The app catches it at start and refuses to start with that line.

#include <stdexcept>
#include <string>

struct DataError : std::runtime_error {
    explicit DataError(const std::string& line) : std::runtime_error(line) {}
    /// An empty `jsonPath` is the document itself and reads "/".
    DataError(const std::string& file, const std::string& jsonPath, const std::string& message)
        : std::runtime_error(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message) {}
};
