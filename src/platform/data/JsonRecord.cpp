#include "platform/data/JsonRecord.h"

namespace json_record {

namespace {

class RecordReader final : public FieldReader {
public:
    void ReferObject(const std::string&, std::function<bool(GameObject*)>) override {
        throw FieldError("a record cannot refer to objects");
    }
    void* FindAsset(std::type_index, const std::string&) override {
        throw FieldError("a record cannot refer to assets");
    }
    bool SkipsUnknownFields() const override { return true; }
};

}  // namespace

std::string ParseErrorLine(const nlohmann::json::parse_error& e) {
    const std::string what = e.what();
    const size_t at = what.find("at line ");
    if (at != std::string::npos) return what.substr(at + 3);
    const size_t prefixEnd = what.find("] ");
    return prefixEnd == std::string::npos ? what : what.substr(prefixEnd + 2);
}

bool Parse(const std::string& text, nlohmann::json& out, std::string* error) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        if (error) *error = ParseErrorLine(e);
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e400") is not a syntax error but still not readable.
        if (error) *error = e.what();
        return false;
    }
}

FieldReader& Reader() {
    static RecordReader reader;
    return reader;
}

}  // namespace json_record
