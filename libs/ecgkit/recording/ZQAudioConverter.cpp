/*
 * Decodes the audio track of an input file with FFmpeg and re-encodes it as mono AAC in an M4A
 * container, keeping the sample rate. Samples pass from demuxer to decoder, resampler and FIFO,
 * which cuts them into encoder-sized frames, then through the encoder to the muxer.
 * encodeAudioFileToM4a opens the input on the caller's thread and hands it to one M4aExport on a
 * shared queue. At the end of the input the stages are drained in that same order, because each
 * may still hold samples.
 */
#include "recording/ZQAudioConverter.h"

#include <filesystem>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UUID.h"

namespace ritmova {

namespace zq_audio_converter_detail {

struct InputDeleter {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
// The file handle is opened separately by avio_open and avformat_free_context does not close it,
// so it is closed first. It is null when the export failed before opening the file.
struct OutputDeleter {
  void operator()(AVFormatContext* c) const {
    if (c && c->pb)
      avio_closep(&c->pb);
    avformat_free_context(c);
  }
};
struct CodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrDeleter {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FifoDeleter {
  void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};

using InputPtr = std::unique_ptr<AVFormatContext, InputDeleter>;
using OutputPtr = std::unique_ptr<AVFormatContext, OutputDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;
using FifoPtr = std::unique_ptr<AVAudioFifo, FifoDeleter>;

// An opened input with its audio track, checked before the export starts.
struct OpenedInput {
  InputPtr format;
  // Negative means no usable track: the initial -1, or the error code av_find_best_stream returns.
  int stream = -1;
};

OpenedInput openAudioInput(const std::string& path) {
  OpenedInput opened;
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
    return opened;
  opened.format.reset(raw);
  if (avformat_find_stream_info(raw, nullptr) < 0)
    return opened;
  opened.stream = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  return opened;
}

// Holds what the encoding half shares between its methods; the decoder and resampler stay local to
// run(). One object serves one export, since run() does not set nextPts_ back.
class M4aExport {
 public:
  bool run(OpenedInput input, const std::string& outputPath);

 private:
  bool encodeAvailable(bool flush);
  bool writePackets();

  CodecPtr encoder_;
  OutputPtr output_;
  AVStream* stream_ = nullptr;
  FifoPtr fifo_;
  // Samples sent to the encoder so far, which is also the next timestamp because the encoder's
  // time base is one tick per sample.
  int64_t nextPts_ = 0;
};

// Moves finished packets from the encoder to the file until the encoder wants more input (EAGAIN)
// or is fully drained (EOF); both are normal ends.
bool M4aExport::writePackets() {
  PacketPtr packet(av_packet_alloc());
  while (true) {
    const int r = avcodec_receive_packet(encoder_.get(), packet.get());
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
      return true;
    if (r < 0)
      return false;
    // avformat_write_header may have replaced the stream's time base, so encoder ticks are
    // converted to the one now in force.
    av_packet_rescale_ts(packet.get(), encoder_->time_base, stream_->time_base);
    packet->stream_index = stream_->index;
    if (av_interleaved_write_frame(output_.get(), packet.get()) < 0)
      return false;
  }
}

// Cuts the FIFO into encoder frames. With 2500 samples queued and a frame size of 1024, two frames
// go out with pts 0 and 1024 and 452 samples wait; a flush sends those as a third frame with pts
// 2048. Only the last frame may be short, so flush is for the end, when all audio is queued.
bool M4aExport::encodeAvailable(bool flush) {
  const int frameSize = encoder_->frame_size > 0 ? encoder_->frame_size : 1024;
  while (av_audio_fifo_size(fifo_.get()) >= frameSize ||
         (flush && av_audio_fifo_size(fifo_.get()) > 0)) {
    const int count = std::min(frameSize, av_audio_fifo_size(fifo_.get()));
    FramePtr frame(av_frame_alloc());
    frame->nb_samples = count;
    frame->format = encoder_->sample_fmt;
    frame->sample_rate = encoder_->sample_rate;
    if (av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout) < 0 ||
        av_frame_get_buffer(frame.get(), 0) < 0)
      return false;
    if (av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame->data), count) < count)
      return false;
    frame->pts = nextPts_;
    nextPts_ += count;
    if (avcodec_send_frame(encoder_.get(), frame.get()) < 0 || !writePackets())
      return false;
  }
  return true;
}

// Takes the input by value, so it is closed when the call ends. The stream index must already be
// checked. A false return can leave a partial output file, which the caller removes.
bool M4aExport::run(OpenedInput input, const std::string& outputPath) {
  AVFormatContext* in = input.format.get();
  AVStream* inStream = in->streams[input.stream];
  const AVCodec* decoderCodec = avcodec_find_decoder(inStream->codecpar->codec_id);
  if (!decoderCodec)
    return false;
  CodecPtr decoder(avcodec_alloc_context3(decoderCodec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), inStream->codecpar) < 0 ||
      avcodec_open2(decoder.get(), decoderCodec, nullptr) < 0)
    return false;
  // A file may give a channel count without speaker positions; two such channels are then taken as
  // stereo, so the mix to mono has a layout to work from.
  if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&decoder->ch_layout, decoder->ch_layout.nb_channels);

  const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!aac)
    return false;
  encoder_.reset(avcodec_alloc_context3(aac));
  encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;
  encoder_->sample_rate = decoder->sample_rate;
  av_channel_layout_default(&encoder_->ch_layout, 1);
  encoder_->bit_rate = 64000;
  encoder_->time_base = AVRational{1, decoder->sample_rate};

  AVFormatContext* rawOut = nullptr;
  if (avformat_alloc_output_context2(&rawOut, nullptr, "ipod", outputPath.c_str()) < 0 || !rawOut)
    return false;
  output_.reset(rawOut);
  // Must precede avcodec_open2: the flag makes the encoder put its configuration in extradata,
  // which is then copied to the stream for the container header.
  if (rawOut->oformat->flags & AVFMT_GLOBALHEADER)
    encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(encoder_.get(), aac, nullptr) < 0)
    return false;
  stream_ = avformat_new_stream(rawOut, nullptr);
  if (!stream_ || avcodec_parameters_from_context(stream_->codecpar, encoder_.get()) < 0)
    return false;
  stream_->time_base = encoder_->time_base;
  if (avio_open(&rawOut->pb, outputPath.c_str(), AVIO_FLAG_WRITE) < 0)
    return false;
  if (avformat_write_header(rawOut, nullptr) < 0)
    return false;

  SwrContext* rawSwr = nullptr;
  if (swr_alloc_set_opts2(&rawSwr, &encoder_->ch_layout, encoder_->sample_fmt,
                          encoder_->sample_rate, &decoder->ch_layout, decoder->sample_fmt,
                          decoder->sample_rate, 0, nullptr) < 0)
    return false;
  SwrPtr swr(rawSwr);
  if (swr_init(swr.get()) < 0)
    return false;
  // 4096 is only the starting capacity; av_audio_fifo_write enlarges the FIFO when needed.
  fifo_.reset(av_audio_fifo_alloc(encoder_->sample_fmt, 1, 4096));
  if (!fifo_)
    return false;

  // Converts one decoded frame, or with null the samples still inside the resampler, then encodes
  // the full frames this makes available. One plane is enough because the output is mono.
  const auto convert = [&](const AVFrame* decoded) {
    const int inCount = decoded ? decoded->nb_samples : 0;
    // An upper bound that includes samples held from earlier calls; the count really produced is
    // made.
    const int outMax = swr_get_out_samples(swr.get(), inCount);
    if (outMax < 0)
      return false;
    if (outMax > 0) {
      std::vector<float> buffer(static_cast<size_t>(outMax));
      uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(buffer.data())};
      const int made = swr_convert(
          swr.get(), planes, outMax,
          decoded ? const_cast<const uint8_t**>(decoded->extended_data) : nullptr, inCount);
      if (made < 0)
        return false;
      if (made > 0 &&
          av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(planes), made) < made)
        return false;
    }
    return encodeAvailable(false);
  };
  const auto drainDecoder = [&]() {
    FramePtr decoded(av_frame_alloc());
    while (true) {
      const int r = avcodec_receive_frame(decoder.get(), decoded.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
        return true;
      if (r < 0 || !convert(decoded.get()))
        return false;
      av_frame_unref(decoded.get());
    }
  };

  PacketPtr packet(av_packet_alloc());
  while (av_read_frame(in, packet.get()) >= 0) {
    const bool ours = packet->stream_index == input.stream;
    // Packets of other streams pass as ok without being decoded. Emptying the decoder after each
    // packet leaves it ready to accept the next.
    const bool ok =
        !ours || (avcodec_send_packet(decoder.get(), packet.get()) >= 0 && drainDecoder());
    av_packet_unref(packet.get());
    if (!ok)
      return false;
  }
  // A null packet starts the decoder's drain. The order from here matters: decoder, resampler,
  // FIFO, encoder, and last the trailer, which needs every packet written.
  if (avcodec_send_packet(decoder.get(), nullptr) < 0 || !drainDecoder())
    return false;
  if (!convert(nullptr) || !encodeAvailable(true))
    return false;
  if (avcodec_send_frame(encoder_.get(), nullptr) < 0 || !writePackets())
    return false;
  return av_write_trailer(rawOut) >= 0;
}

const std::shared_ptr<platform::DispatchQueue>& converterQueue() {
  static const auto queue = platform::DispatchQueue::create("ZQAudioConverter");
  return queue;
}

}  // namespace zq_audio_converter_detail

void ZQAudioConverter::encodeAudioFileToM4a(const std::string& inputPath,
                                            const std::string& outputPath,
                                            std::function<void(bool)> completionHandler) {
  using namespace zq_audio_converter_detail;
  namespace fs = std::filesystem;
  const auto finish = [&completionHandler](bool result) {
    if (completionHandler)
      completionHandler(result);
  };
  // Shared ownership keeps the queued block copyable although OpenedInput itself can only be
  // moved.
  auto input = std::make_shared<OpenedInput>(openAudioInput(inputPath));
  if (!input->format || input->stream < 0) {
    finish(false);
    return;
  }
  if (!avcodec_find_encoder(AV_CODEC_ID_AAC) || !av_guess_format("ipod", nullptr, nullptr)) {
    finish(false);
    return;
  }
  const fs::path target(outputPath);
  // For voice.m4a the name is .voice.m4a.UUID.partial in the same directory. The unique part keeps
  // two exports to one output apart, and run() names the container itself, so the odd extension
  // does not matter.
  const fs::path temporary = target.parent_path() / ("." + target.filename().string() + "." +
                                                     platform::UUID().uuidString() + ".partial");
  converterQueue()->async([input, target, temporary, completionHandler] {
    M4aExport exporter;
    bool ok = exporter.run(std::move(*input), temporary.string());
    // Replacing the exporter closes the output file before it is renamed.
    exporter = M4aExport();
    std::error_code ec;
    if (ok) {
      fs::rename(temporary, target, ec);
      ok = !ec;
    }
    // Reached after a failed rename too. The result is already in ok, so the error code of the
    // removal is ignored.
    if (!ok)
      fs::remove(temporary, ec);
    platform::DispatchQueue::main()->async([completionHandler, ok] {
      if (completionHandler)
        completionHandler(ok);
    });
  });
}

}  // namespace ritmova
