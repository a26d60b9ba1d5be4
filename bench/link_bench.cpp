// The link's work on the UI thread every 100 ms (pack both images, find the first changed
// chunks) and the per-byte work of the TCP receive thread.
#include "link/link_rings.h"
#include "model/images.h"
#include "model/model.h"
#include "protocol/frames.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void PackAndFindChangedChunks(benchmark::State& state) {
  ResetModelToLoadState();
  ResetModelParameters();
  PackParamImage();
  PackSystemBlock();
  ParamImageShadow = ParamImage;
  SystemBlockShadow = SystemBlock;
  Model.LowPassSlopes[11] = 3;  // the last chunk differs: the search walks every chunk
  Model.MixLevels[11][15] = 9;
  for (auto _ : state) {
    PackParamImage();
    benchmark::DoNotOptimize(FirstChangedParamChunk(ParamImage, ParamImageShadow));
    PackSystemBlock();
    benchmark::DoNotOptimize(FirstChangedSystemChunk(SystemBlock, SystemBlockShadow));
  }
}
BENCHMARK(PackAndFindChangedChunks);

void ParseTcpStream(benchmark::State& state) {
  std::vector<BYTE> stream;
  std::array<BYTE, kTcpInFrameSize> frame{};
  std::vector<BYTE> payload(33, 0x04);
  for (int i = 0; i < 50; ++i) {
    payload[1] = static_cast<BYTE>(i);
    const int n = FrameTcpIn(frame, payload);
    stream.insert(stream.end(), frame.begin(), frame.begin() + n);
    stream.push_back(0x00);  // noise between frames
  }
  TcpFrameParser parser(kTcpInSync, kTcpInMaxPayload);
  for (auto _ : state) {
    for (BYTE b : stream) {
      if (!ParseTcpByte(parser, b)) TcpInRing.DiscardAll();
    }
    TcpInRing.DiscardAll();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(ParseTcpStream);

}  // namespace
