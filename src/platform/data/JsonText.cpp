/*
 * Parses JSON so that a syntax error and a number out of range both come back as one line of text.
 * A PathTracker runs as the parser's callback and keeps a stack of the open containers. A syntax
 * error uses the library's own line and column, while a number out of range uses the path the
 * tracker had reached when the exception came.
 */
#include "platform/data/JsonText.h"

#include <vector>

namespace json_text {

namespace {

using nlohmann::json;

/// Follows the parser through the document, so that a failure can say at which JSON path it stands.
class PathTracker {
public:
    bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                open_.push_back({false, 0, ""});
                break;
            case json::parse_event_t::array_start:
                open_.push_back({true, 0, ""});
                break;
            case json::parse_event_t::key:
                // The key event comes before its value, so Path already names the member whose
                // number then fails.
                open_.back().key = parsed.get<std::string>();
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                open_.pop_back();
                // A closed container is itself an element of its parent, so the parent's index
                // moves on after the pop.
                NextElement();
                break;
            case json::parse_event_t::value:
                NextElement();
                break;
        }
        return true;
    }

    /// The JSON pointer of the value being read; "/" for the document itself.
    std::string Path() const {
        std::string path;
        for (const Open& open : open_) {
            path += '/';
            if (open.array) {
                path += std::to_string(open.index);
                continue;
            }
            for (char ch : open.key)
                path += ch == '~' ? "~0" : ch == '/' ? "~1" : std::string(1, ch);
        }
        return path.empty() ? "/" : path;
    }

private:
    struct Open {
        bool array;
        size_t index;
        std::string key;
    };

    // In [1, 2, 1e400] the two finished values leave the index at 2, so the failing number is
    // reported at "/2".
    void NextElement() {
        if (!open_.empty() && open_.back().array) ++open_.back().index;
    }

    std::vector<Open> open_;
};

/// nlohmann's parse error from "line L, column C: ..." on, without its error-code prefix.
std::string ParseErrorLine(const json::parse_error& e) {
    const std::string what = e.what();
    const size_t at = what.find("at line ");
    if (at != std::string::npos) return what.substr(at + 3);
    const size_t prefixEnd = what.find("] ");
    return prefixEnd == std::string::npos ? what : what.substr(prefixEnd + 2);
}

/// "number overflow parsing '1e400'" -> "1e400".
std::string QuotedNumber(const std::string& what) {
    const size_t first = what.find('\'');
    const size_t last = what.rfind('\'');
    return first == std::string::npos || last <= first ? what : what.substr(first + 1, last - first - 1);
}

}  // namespace

bool Parse(const std::string& text, bool comments, nlohmann::json& out, std::string& error) {
    PathTracker tracker;
    try {
        // Passed by std::ref because the parser copies its callback, and the path would otherwise
        // be followed in the copy.
        out = json::parse(text, std::ref(tracker), true, comments);
        return true;
    } catch (const json::parse_error& e) {
        error = ParseErrorLine(e);
    } catch (const json::out_of_range& e) {
        error = tracker.Path() + ": number out of range (" + QuotedNumber(e.what()) + ")";
    }
    return false;
}

}  // namespace json_text
