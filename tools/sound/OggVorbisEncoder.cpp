/*
 * Turns mono float samples into the bytes of a complete Ogg Vorbis file, held in memory. Encode
 * drives one Stream in a fixed order: Start once, Write for each chunk, then an empty Write to
 * finish. Inside, libvorbis cuts the samples into blocks and packets, libogg gathers the packets
 * into pages, and the pages are appended to one string.
 */
#include "sound/OggVorbisEncoder.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

// Samples handed to the encoder per call; any size works, this one keeps its buffers small.
constexpr std::size_t kChunk = 4096;
constexpr int kSerialNumber = 1;

/// libvorbis's and libogg's encoder state, set up and torn down together.
class Stream {
public:
    Stream() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
        ogg_stream_init(&ogg_, kSerialNumber);
    }
    // The library structs hold raw pointers to their own memory, so a copy would free it twice.
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() {
        ogg_stream_clear(&ogg_);
        // After a failed Start, block_ and dsp_ were never initialised and must not be cleared.
        // dsp_ points at info_, so info_ goes last.
        if (started_) {
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }

    bool Start(std::string& error) {
        if (vorbis_encode_init_vbr(&info_, 1, SoundSynth::kSampleRate, OggVorbisEncoder::kQuality) != 0) {
            error = "the Vorbis encoder refuses mono at " + std::to_string(SoundSynth::kSampleRate) + " Hz";
            return false;
        }
        vorbis_comment_add_tag(&comment_, "ENCODER", "Ringroll gen_sounds");
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        started_ = true;
        WriteHeaders();
        return true;
    }

    /// Feeds `count` samples from `samples`; a count of 0 ends the stream.
    void Write(const float* samples, std::size_t count) {
        if (count > 0) {
            // libvorbis owns this buffer, with one row per channel; mono fills row 0 only.
            float** channels = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            std::copy_n(samples, count, channels[0]);
        }
        vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
        DrainPackets();
    }

    std::string& bytes() { return bytes_; }

private:
    // The three header packets stand on pages of their own, as decoders expect.
    void WriteHeaders() {
        ogg_packet identification, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&ogg_, &identification);
        ogg_stream_packetin(&ogg_, &comments);
        ogg_stream_packetin(&ogg_, &codebooks);
        ogg_page page;
        // Flushing forces out a page that is not yet full, so the first audio packet begins on a
        // fresh one.
        while (ogg_stream_flush(&ogg_, &page) != 0)
            Append(page);
    }

    void DrainPackets() {
        ogg_packet packet;
        ogg_page page;
        // Blocks overlap and vary in size, so one Write may complete none or several.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&ogg_, &packet);
                // The last packet is marked end-of-stream, which makes libogg hand out the last page.
                while (ogg_stream_pageout(&ogg_, &page) != 0)
                    Append(page);
            }
        }
    }

    // The page points into ogg_'s memory, which later calls reuse, so its bytes are copied at
    // once.
    void Append(const ogg_page& page) {
        bytes_.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        bytes_.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state ogg_;
    bool started_ = false;
    std::string bytes_;
};

}  // namespace

std::string OggVorbisEncoder::Encode(const SoundSynth::Buffer& samples, std::string& error) {
    Stream stream;
    if (!stream.Start(error)) return {};
    // 10000 samples go in as 4096, 4096 and 1808.
    for (std::size_t at = 0; at < samples.size(); at += kChunk)
        stream.Write(samples.data() + at, std::min(kChunk, samples.size() - at));
    stream.Write(nullptr, 0);
    // bytes() gives a reference to a member, so without the move the whole file would be copied.
    return std::move(stream.bytes());
}
