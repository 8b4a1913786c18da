// A --replay file: refused with a reason, or read into a session that writes back as text which reads
// as the same session.

#include <string>

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "platform/replay/ReplayFile.h"

namespace fuzz {
namespace {

std::string Text(const ReplaySession& session) {
    std::string text = ReplayFile::HeaderText(session.header);
    for (const ReplayFrame& frame : session.frames)
        text += ReplayFile::FrameLine(frame);
    ReplayFile::TextChecksum checksum;
    checksum.Add(text);
    return text + ReplayFile::EndLine(session.frames.size(), checksum);
}

}  // namespace

void ReplayFileText(std::string_view input) {
    ReplaySession session;
    std::string error;
    if (!ReplayFile::Parse(std::string(input), "fuzz.rep", session, error)) {
        Check(!error.empty(), "a refused replay says why");
        Check(session.frames.empty(), "a refused replay leaves no frames");
        return;
    }
    const std::string written = Text(session);
    ReplaySession reread;
    Check(ReplayFile::Parse(written, "fuzz.rep", reread, error), "a session read writes back readable");
    Check(reread.frames.size() == session.frames.size(), "a session written back keeps its frames");
    Check(Text(reread) == written, "a session written back reads as itself");
}

}  // namespace fuzz
