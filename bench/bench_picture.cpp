// From a chart name to a painted picture area: LoadPngFromRes (resource
// lookup, PNG decode, hand-over) and one paint of the picture area at the
// window's design size and at a large size, with Resize off and on, and the
// program's decoding alone. The floor is a plain libpng decode of the same
// payload.
//
//   build-bench/bin/bench_picture [--benchmark_filter=...]

#include "app/ChartImage.h"
#include "engine/PngDecoder.h"
#include "engine/uRangebookObject.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <png.h>

#include <vector>

namespace {

const char* const kCharts[] = {"C1_RFI_BU", "CH1_PUSH_PUSH_GEN"};

QByteArray payload(const char* chart) {
    QFile file(rb::TPockerObject::kChartResourceFolder + chart);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void libpngDecode(benchmark::State& state) {
    const char* chart = kCharts[state.range(0)];
    const QByteArray png = payload(chart);
    if (png.isEmpty())
        return state.SkipWithError("chart not compiled in");
    std::vector<png_byte> pixels;
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png.constData(), size_t(png.size()));
        image.format = PNG_FORMAT_BGRA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetLabel(chart);
}

// The program's decoder: Qt's PNG reader, opaque pictures given as RGB32.
void programDecode(benchmark::State& state) {
    const char* chart = kCharts[state.range(0)];
    const QByteArray png = payload(chart);
    if (png.isEmpty())
        return state.SkipWithError("chart not compiled in");
    for (auto _ : state) {
        const QImage picture = rb::decodePng(png);
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetLabel(chart);
}

void loadAndPaint(benchmark::State& state) {
    const char* chart = kCharts[state.range(0)];
    if (payload(chart).isEmpty())
        return state.SkipWithError("chart not compiled in");
    QTemporaryDir programDir;
    const rb::TPockerObject engine(programDir.path());
    const QSize areaSize(int(state.range(1)), int(state.range(2)));
    TChartImage area;
    area.resize(areaSize);
    area.setStretch(state.range(3) != 0);
    QImage screen(areaSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        engine.LoadPngFromRes(area, QString::fromLatin1(chart));
        area.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.SetLabel(QStringLiteral("%1 %2x%3 %4")
                       .arg(chart)
                       .arg(areaSize.width())
                       .arg(areaSize.height())
                       .arg(state.range(3) ? "resize on" : "resize off")
                       .toStdString());
}

} // namespace

// Process CPU time: Qt scales large pictures on worker threads, and the
// machine the benchmark runs on may be busy, which inflates wall time.
BENCHMARK(libpngDecode)->DenseRange(0, 1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(programDecode)->DenseRange(0, 1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(loadAndPaint)
    ->ArgsProduct({{0, 1}, {324}, {276}, {0, 1}})
    ->ArgsProduct({{0, 1}, {800}, {600}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
