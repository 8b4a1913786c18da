/*
 * Supplies the reading rules for stored records: text is parsed without comments, unknown members
 * are skipped, and a member that refers to an object or asset throws FieldError, which FromJson
 * turns into its error line.
 */
#include "platform/data/JsonRecord.h"

#include "platform/data/JsonText.h"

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

bool Parse(const std::string& text, nlohmann::json& out, std::string* error) {
    std::string line;
    if (json_text::Parse(text, false, out, line)) return true;
    if (error) *error = line;
    return false;
}

FieldReader& Reader() {
    static RecordReader reader;
    return reader;
}

}  // namespace json_record
