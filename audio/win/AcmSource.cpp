/*
 * Decodes compressed WAV data through the system's ACM codecs. openAcmWav rebuilds a WAVEFORMATEX
 * from the fmt chunk, asks ACM for a 16-bit PCM target and opens a conversion stream to it. The
 * stream, owned by AcmCodec, goes to BlockSource with the block layout. BlockSource then calls
 * outputBound to size its buffers and convert for each run of source blocks. The stream is closed
 * when the codec is destroyed.
 */
#include "audio/win/AcmSource.h"

#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/core/BlockSource.h"

namespace adr {
namespace {

struct StreamCloser {
    void operator()(HACMSTREAM s) const { acmStreamClose(s, 0); }
};
using AcmStream = std::unique_ptr<std::remove_pointer_t<HACMSTREAM>, StreamCloser>;

// Keeps no state of its own between calls apart from the ACM stream.
class AcmCodec final : public BlockCodec {
public:
    explicit AcmCodec(AcmStream stream) : stream_(std::move(stream)) {}

    // Asks ACM how many destination bytes inBytes of source can produce; 0 reports failure.
    size_t outputBound(size_t inBytes) override {
        DWORD out = 0;
        if (acmStreamSize(stream_.get(), static_cast<DWORD>(inBytes), &out, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR)
            return 0;
        return out;
    }

    // With BLOCKALIGN only whole source blocks are converted, so consumed can be less than inBytes
    // and the caller must resubmit the rest. consumed and produced are set even when the
    // conversion fails.
    bool convert(const uint8_t* in, size_t inBytes, size_t& consumed, uint8_t* out, size_t outBytes, size_t& produced,
                 bool start, bool end) override {
        ACMSTREAMHEADER header{};
        header.cbStruct = sizeof header;
        // The codec only reads the source, whatever the header's type says.
        header.pbSrc = const_cast<uint8_t*>(in);
        header.cbSrcLength = static_cast<DWORD>(inBytes);
        header.pbDst = out;
        header.cbDstLength = static_cast<DWORD>(outBytes);
        if (acmStreamPrepareHeader(stream_.get(), &header, 0) != MMSYSERR_NOERROR) return false;
        DWORD flags = ACM_STREAMCONVERTF_BLOCKALIGN;
        if (start) flags |= ACM_STREAMCONVERTF_START;
        if (end) flags |= ACM_STREAMCONVERTF_END;
        const bool ok = acmStreamConvert(stream_.get(), &header, flags) == MMSYSERR_NOERROR;
        // The header must be unprepared before the caller's buffers are reused; the used lengths
        // stay readable afterwards.
        acmStreamUnprepareHeader(stream_.get(), &header, 0);
        consumed = header.cbSrcLengthUsed;
        produced = header.cbDstLengthUsed;
        return ok;
    }

private:
    AcmStream stream_;
};

}  // namespace

RefPtr<SampleSource> openAcmWav(RefPtr<File> file, const CompressedWav& wav) {
    if (wav.formatChunk.size() < sizeof(WAVEFORMAT) || wav.dataSize <= 0) return {};
    // The codec wants a WAVEFORMATEX whose cbSize matches the extra bytes.
    std::vector<uint8_t> sourceFormat(std::max(wav.formatChunk.size(), sizeof(WAVEFORMATEX)));
    std::memcpy(sourceFormat.data(), wav.formatChunk.data(), wav.formatChunk.size());
    auto* src = reinterpret_cast<WAVEFORMATEX*>(sourceFormat.data());
    // cbSize is clamped to the extra bytes the chunk really holds. A 20-byte chunk that claims 32
    // gets 2, and a chunk shorter than WAVEFORMATEX gets 0.
    src->cbSize = static_cast<WORD>(wav.formatChunk.size() >= sizeof(WAVEFORMATEX)
                                        ? std::min<size_t>(src->cbSize, wav.formatChunk.size() - sizeof(WAVEFORMATEX))
                                        : 0);
    if (src->nBlockAlign == 0 || src->nChannels == 0) return {};
    WAVEFORMATEX pcm{};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    // Only a 16-bit PCM suggestion is accepted.
    if (acmFormatSuggest(nullptr, src, &pcm, sizeof pcm, ACM_FORMATSUGGESTF_WFORMATTAG) != MMSYSERR_NOERROR ||
        pcm.wBitsPerSample != 16)
        return {};
    HACMSTREAM raw = nullptr;
    // NONREALTIME also allows codecs that cannot convert in real time.
    if (acmStreamOpen(&raw, nullptr, src, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR)
        return {};
    BlockLayout layout;
    layout.channels = pcm.nChannels;
    layout.rate = static_cast<int>(pcm.nSamplesPerSec);
    // BlockSource reads the source in whole blocks of nBlockAlign bytes.
    layout.blockAlign = src->nBlockAlign;
    layout.dataOffset = wav.dataOffset;
    layout.dataSize = wav.dataSize;
    layout.declaredFrames = wav.factFrames;
    // AcmStream takes ownership of raw here, so from this point the codec closes the stream.
    return BlockSource::open(std::move(file), layout, std::make_unique<AcmCodec>(AcmStream(raw)));
}

}  // namespace adr
