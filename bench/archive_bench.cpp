// Archive entries as the bitmap loader reads them: a packed entry decoded against the same
// bytes read from a stored archive (a copy, the floor any decoder meets) and a plain memcpy,
// on the sample pictures and on a 640x480 picture tiled from their chips. Ends with the
// decoding speed in MB/s of output, its ratio to the stored read, and how well the hcarc
// encoder packs the sample pictures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "archive/hcarc.h"
#include "tools/hcarc/archive_writer.h"
#include "tools/hcarc/byte_pair_encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadDataFile(const std::string& name) {
  std::ifstream in(std::string(VORN_DATA_DIR) + "/" + name, std::ios::binary);
  Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) {
    std::fprintf(stderr, "cannot read data/%s\n", name.c_str());
    std::exit(1);
  }
  return bytes;
}

// A 640x480 24-bit BMP whose rows are the chip sheet's rows side by side: picture-like data
// with the sheet's colours, large enough that per-entry costs vanish.
Bytes TiledPicture(const Bytes& sheet) {
  const auto get32 = [&](std::size_t at) { return vorn::hca::GetU32(&sheet[at]); };
  const std::size_t offBits = get32(10), sheetWidth = get32(18), sheetHeight = get32(22);
  const std::size_t sheetRow = (sheetWidth * 3 + 3) & ~std::size_t(3);
  constexpr std::size_t kWidth = 640, kHeight = 480, kRow = kWidth * 3;
  Bytes bmp(sheet.begin(), sheet.begin() + std::ptrdiff_t(offBits));
  vorn::hca::PutU32(&bmp[18], kWidth);
  vorn::hca::PutU32(&bmp[22], kHeight);
  for (std::size_t y = 0; y < kHeight; ++y) {
    const std::uint8_t* src = &sheet[offBits + (y % sheetHeight) * sheetRow];
    for (std::size_t x = 0; x < kRow; ++x) bmp.push_back(src[(x + y / sheetHeight * 48) % (sheetWidth * 3)]);
  }
  vorn::hca::PutU32(&bmp[2], std::uint32_t(bmp.size()));
  return bmp;
}

struct Subject {
  std::string name;
  Bytes packedArchive;
  Bytes storedArchive;
  std::size_t size;
};

Subject MakeSubject(const std::string& name, const Bytes& data) {
  const std::vector<THCAInput> input{{name, data}};
  return {name, BuildArchive(input, true).Bytes, BuildArchive(input, false).Bytes, data.size()};
}

void ReadEntry(benchmark::State& state, const Bytes& archive, const std::string& name, std::size_t size) {
  TMemoryStream stream;
  stream.WriteBuffer(archive.data(), std::int64_t(archive.size()));
  for (auto _ : state) {
    stream.SetPosition(0);
    benchmark::DoNotOptimize(ReadArchiveEntry(stream, name));
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * size));
}

void Memcpy(benchmark::State& state, std::size_t size) {
  Bytes from(size, 7), to(size);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * size));
}

// Keeps each run's output rate for the summary.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) rates_[r.benchmark_name()] = r.counters.at("bytes_per_second");
    ConsoleReporter::ReportRuns(runs);
  }
  double MBps(const std::string& name) const {
    const auto it = rates_.find(name);
    return it == rates_.end() ? 0.0 : it->second / 1e6;
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  const Bytes map = ReadDataFile("map01.bmp"), chars = ReadDataFile("char01.bmp");
  const std::vector<Subject> subjects{MakeSubject("map01.bmp", map), MakeSubject("char01.bmp", chars),
                                      MakeSubject("tiled640x480.bmp", TiledPicture(map))};
  for (const Subject& s : subjects) {
    benchmark::RegisterBenchmark((s.name + "/packed").c_str(), ReadEntry, s.packedArchive, s.name, s.size);
    benchmark::RegisterBenchmark((s.name + "/stored").c_str(), ReadEntry, s.storedArchive, s.name, s.size);
    benchmark::RegisterBenchmark((s.name + "/memcpy").c_str(), Memcpy, s.size);
  }
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nDecoding (MB/s of output; ratio = packed read / stored read)\n");
  for (const Subject& s : subjects) {
    const double packed = reporter.MBps(s.name + "/packed"), stored = reporter.MBps(s.name + "/stored");
    std::printf("%s: packed %.0f MB/s, stored %.0f MB/s, memcpy %.0f MB/s, ratio %.2f\n", s.name.c_str(), packed,
                stored, reporter.MBps(s.name + "/memcpy"), stored > 0 ? packed / stored : 0.0);
  }
  std::printf("\nCompression by the hcarc encoder (packed / unpacked)\n");
  std::size_t packedTotal = 0, sizeTotal = 0;
  for (const auto& [name, data] : {std::pair{"map01.bmp", &map}, std::pair{"char01.bmp", &chars}}) {
    const std::size_t packed = EncodeBytePairs(*data).size();
    packedTotal += packed;
    sizeTotal += data->size();
    std::printf("%s: %zu -> %zu bytes, %.3f\n", name, data->size(), packed, double(packed) / double(data->size()));
  }
  std::printf("both pictures: %zu -> %zu bytes, %.3f\n", sizeTotal, packedTotal, double(packedTotal) / double(sizeTotal));
  return 0;
}
