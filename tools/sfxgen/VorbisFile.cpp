/*
 * Feeds PCM samples to libvorbis in chunks, takes finished blocks back as packets, and lets libogg
 * group those into pages that are appended to one byte vector. The Encoder class owns the library
 * state for a single stream, so encodeVorbis builds a new one for each call.
 */
#include "tools/sfxgen/VorbisFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace ts::sfxgen {

namespace {

// libvorbis's encoder state, torn down in the reverse order of its set-up.
class Encoder {
  public:
    Encoder(int rate, float quality, int serial) {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, 1, rate, quality) != 0) {
            // The destructor does not run when a constructor throws, so info_ has to be cleared
            // here.
            vorbis_info_clear(&info_);
            throw std::runtime_error("the Vorbis encoder refuses this rate or quality");
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, serial);
    }
    ~Encoder() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // The library structs point to one another, and a copy would free the same memory twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Call once per Encoder: it ends the stream and moves the output away.
    std::vector<unsigned char> encode(const std::vector<int16_t>& samples) {
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &id);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // The headers get pages of their own, as players expect.
        while (ogg_stream_flush(&stream_, &page_) != 0) putPage();

        constexpr size_t kChunk = 4096;
        for (size_t at = 0; at < samples.size(); at += kChunk) {
            const size_t n = std::min(kChunk, samples.size() - at);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
            // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0. Channel 0 is the
            // only one.
            for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[at + i] / 32768.0f;
            vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
            drain();
        }
        // A count of zero marks the end of the input, which releases the remaining blocks and lets
        // the last page out even if it is not full.
        vorbis_analysis_wrote(&dsp_, 0);
        drain();
        return std::move(out_);
    }

  private:
    // Must run after each vorbis_analysis_wrote. It takes every block that is ready; samples that
    // do not yet fill one stay in dsp_ for the next round.
    void drain() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            // No packet is requested here because the bitrate calls below deliver it.
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page_) != 0) putPage();
            }
        }
    }
    void putPage() {
        // page_ only points into memory owned by stream_, so its bytes are copied before the next
        // libogg call.
        out_.insert(out_.end(), page_.header, page_.header + page_.header_len);
        out_.insert(out_.end(), page_.body, page_.body + page_.body_len);
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    ogg_page page_;
    std::vector<unsigned char> out_;
};

}  // namespace

std::vector<unsigned char> encodeVorbis(const std::vector<int16_t>& samples, int rate,
                                        float quality, int serial) {
    Encoder encoder(rate, quality, serial);
    return encoder.encode(samples);
}

}  // namespace ts::sfxgen
