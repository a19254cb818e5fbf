// The codecs against what they wrap: saving and loading a 4096 x 4096
// A8R8G8B8 image as a data package against a raw write and read of the same
// bytes, and PNG, TIFF and JPEG encoding and decoding of a 1024 x 1024
// A8R8G8B8 image (X8R8G8B8 for JPEG) through the image codecs against the same
// library called directly with the same settings. Files go to a directory of
// this run's own (made with mkdtemp, so runs at the same time never share
// one) in /dev/shm, else in the temporary directory.
//
// The data package and the raw bytes take turns in each iteration, each
// timed on its own; the benchmark's time is the package's, raw_ms the raw
// side's and x_raw their ratio. Both sides write into a fresh file: the
// files of the iteration before are removed first, untimed. So x_raw of a
// save measures the package's own work (its header and records, writing
// into a temporary file beside the target and renaming it over the target)
// against writing the same bytes, and not the freeing of an old file's
// pages, which a write over an existing file pays for one side only. A load
// and a raw read both take the image's 64 MiB in fresh memory (blocks that
// large the allocator maps on their own) and fault its pages in alike. The
// page faults take most of both sides' time (85 to 95 %), so x_raw of a
// load near 1 says that the package adds little to reading the bytes into
// new memory, not that its decoding is as fast as a read: fault_in_ms, timed
// in the same iterations, is the time to fault in as much fresh memory
// alone, and the label says what the ratio is.
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/qmdpcodecs.h"
#include "dataobjects/signaloperationsmanager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using namespace quillomard;

constexpr unsigned int kPackageSide = 4096;
constexpr unsigned int kPictureSide = 1024;

struct Fixture
{
    Fixture()
    {
        // In memory where the system offers it, so that the disk's write-back
        // does not drown what the code costs.
        const std::filesystem::path memory = "/dev/shm";
        std::string pattern =
            ((std::filesystem::is_directory(memory) ? memory
                                                    : std::filesystem::temp_directory_path()) /
             "qm_bench_codecs-XXXXXX")
                .string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        directory = pattern;
        manager.RegisterDataCategory(DataCategory_Image);
        manager.RegisterEncoder(new ImageEncoderGdiplus);
        manager.RegisterDecoder(new ImageDecoderGdiplus);
        manager.RegisterEncoder(new ImageEncoderQMDP);
        manager.RegisterDecoder(new ImageDecoderQMDP);
        overwrite.Insert(NamedParameter(data_codec_parameters::Param_FileOverwrite, true), true);
    }
    ~Fixture() { std::filesystem::remove_all(directory); }

    std::string Path(const std::string& name) const { return directory + "/" + name; }

    SignalOperationsManager registry;
    DataCodecManager manager;
    NamedParameterList overwrite;
    std::string directory;
};

Fixture& Files()
{
    static Fixture fixture;
    return fixture;
}

// A smooth picture with some detail, as screenshots and textures are.
std::unique_ptr<ImageBase> MakeImage(eSampleFormat format, unsigned int side)
{
    std::unique_ptr<ImageBase> image(ManufactureImage(format, side, side));
    for (unsigned int y = 0; y < side; ++y)
    {
        unsigned char* pixel = image->SampleB(y, 0);
        for (unsigned int x = 0; x < side; ++x, pixel += 4)
        {
            pixel[0] = static_cast<unsigned char>(x * 255 / side);
            pixel[1] = static_cast<unsigned char>(y * 255 / side);
            pixel[2] = static_cast<unsigned char>((x ^ y) & 0x3F);
            pixel[3] = static_cast<unsigned char>(255 - ((x + y) & 0x0F));
        }
    }
    return image;
}

const ImageBase& PackageImage()
{
    static const auto image = MakeImage(e_sf_A8R8G8B8, kPackageSide);
    return *image;
}

// --- Data package against raw bytes ---

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void RawWrite(const std::string& file)
{
    std::ofstream out(file, std::ios_base::binary | std::ios_base::trunc);
    out.write(reinterpret_cast<const char*>(PackageImage().GetSamplesB()),
              static_cast<std::streamsize>(PackageImage().GetTotalByteSize()));
}

void ReportAgainstRaw(benchmark::State& state, double packageSeconds, double rawSeconds)
{
    state.counters["raw_ms"] = 1e3 * rawSeconds / static_cast<double>(state.iterations());
    state.counters["x_raw"] = packageSeconds / rawSeconds;
}

void BM_PackageSave(benchmark::State& state)
{
    const std::string package = Files().Path("image.qmdp.image");
    const std::string raw = Files().Path("image.raw");
    double packageSeconds = 0.0, rawSeconds = 0.0;
    for (auto _ : state)
    {
        std::filesystem::remove(package);
        std::filesystem::remove(raw);
        const Clock::time_point start = Clock::now();
        if (!SaveImage(PackageImage(), package, "QMDP", &Files().overwrite))
            std::abort();
        const Clock::time_point saved = Clock::now();
        RawWrite(raw);
        const Clock::time_point written = Clock::now();
        packageSeconds += Seconds(start, saved);
        rawSeconds += Seconds(saved, written);
        state.SetIterationTime(Seconds(start, saved));
    }
    ReportAgainstRaw(state, packageSeconds, rawSeconds);
}

void BM_PackageLoad(benchmark::State& state)
{
    const std::string package = Files().Path("image.qmdp.image");
    const std::string raw = Files().Path("image.raw");
    const std::size_t size = PackageImage().GetTotalByteSize();
    SaveImage(PackageImage(), package, "QMDP", &Files().overwrite);
    RawWrite(raw);
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    double packageSeconds = 0.0, rawSeconds = 0.0, faultSeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        {
            std::unique_ptr<ImageBase> image(LoadImage(package, nullptr));
            benchmark::DoNotOptimize(image.get());
        }
        const Clock::time_point loaded = Clock::now();
        {
            std::unique_ptr<char[]> bytes(new char[size]);
            std::ifstream in(raw, std::ios_base::binary);
            in.read(bytes.get(), static_cast<std::streamsize>(size));
            benchmark::DoNotOptimize(bytes.get());
        }
        const Clock::time_point read = Clock::now();
        {
            std::unique_ptr<char[]> bytes(new char[size]);
            for (std::size_t i = 0; i < size; i += page)
                bytes[i] = 1;
            benchmark::DoNotOptimize(bytes.get());
        }
        const Clock::time_point faulted = Clock::now();
        packageSeconds += Seconds(start, loaded);
        rawSeconds += Seconds(loaded, read);
        faultSeconds += Seconds(read, faulted);
        state.SetIterationTime(Seconds(start, loaded));
    }
    ReportAgainstRaw(state, packageSeconds, rawSeconds);
    state.counters["fault_in_ms"] = 1e3 * faultSeconds / static_cast<double>(state.iterations());
    state.SetLabel("x_raw: both sides mostly page faults of fresh memory");
}

BENCHMARK(BM_PackageSave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Picture formats: codec against library ---

const ImageBase& PictureImage(bool alpha)
{
    static const auto withAlpha = MakeImage(e_sf_A8R8G8B8, kPictureSide);
    static const auto opaque = MakeImage(e_sf_X8R8G8B8, kPictureSide);
    return alpha ? *withAlpha : *opaque;
}

std::vector<unsigned char*> Rows(const ImageBase& image)
{
    std::vector<unsigned char*> rows(image.GetNumRows());
    for (unsigned int y = 0; y < image.GetNumRows(); ++y)
        rows[y] = const_cast<unsigned char*>(image.SampleB(y, 0));
    return rows;
}

void DirectPngEncode(const ImageBase& image, const std::string& file)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, image.GetNumColumns(), image.GetNumRows(), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    std::vector<unsigned char*> rows = Rows(image);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

void DirectPngDecode(const std::string& file, std::vector<unsigned char>& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_file(&image, file.c_str());
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
}

void DirectJpegEncode(const ImageBase& image, const std::string& file)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = image.GetNumColumns();
    info.image_height = image.GetNumRows();
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<unsigned char*>(image.SampleB(info.next_scanline, 0));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

void DirectJpegDecode(const std::string& file, std::vector<unsigned char>& pixels)
{
    std::FILE* in = std::fopen(file.c_str(), "rb");
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    pixels.resize(std::size_t{info.output_width} * info.output_height * 4);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pixels.data() + std::size_t{info.output_scanline} * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(in);
}

void DirectTiffEncode(const ImageBase& image, const std::string& file)
{
    TIFF* tiff = TIFFOpen(file.c_str(), "w");
    const unsigned int width = image.GetNumColumns();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.GetNumRows());
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    const std::uint16_t kind = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    std::vector<unsigned char> line(std::size_t{width} * 4);
    for (unsigned int y = 0; y < image.GetNumRows(); ++y)
    {
        const unsigned char* in = image.SampleB(y, 0);
        for (unsigned int x = 0; x < width; ++x, in += 4)
        {
            line[4 * x] = in[2];
            line[4 * x + 1] = in[1];
            line[4 * x + 2] = in[0];
            line[4 * x + 3] = in[3];
        }
        TIFFWriteScanline(tiff, line.data(), y, 0);
    }
    TIFFClose(tiff);
}

void DirectTiffDecode(const std::string& file, std::vector<unsigned char>& pixels)
{
    TIFF* tiff = TIFFOpen(file.c_str(), "r");
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    pixels.resize(std::size_t{width} * height * 4);
    std::vector<unsigned char> line(TIFFScanlineSize(tiff));
    for (unsigned int y = 0; y < height; ++y)
    {
        TIFFReadScanline(tiff, line.data(), y, 0);
        unsigned char* out = pixels.data() + std::size_t{y} * width * 4;
        for (unsigned int x = 0; x < width; ++x, out += 4)
        {
            out[0] = line[4 * x + 2];
            out[1] = line[4 * x + 1];
            out[2] = line[4 * x];
            out[3] = line[4 * x + 3];
        }
    }
    TIFFClose(tiff);
}

struct PictureCase
{
    const char* format;
    bool alpha;
    void (*encode)(const ImageBase&, const std::string&);
    void (*decode)(const std::string&, std::vector<unsigned char>&);
};

const PictureCase kCases[] = {
    {"PNG", true, DirectPngEncode, DirectPngDecode},
    {"TIFF", true, DirectTiffEncode, DirectTiffDecode},
    {"JPEG", false, DirectJpegEncode, DirectJpegDecode},
};

void BM_CodecEncode(benchmark::State& state)
{
    const PictureCase& entry = kCases[state.range(0)];
    state.SetLabel(entry.format);
    const std::string file = Files().Path(std::string("codec.") + entry.format);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SaveImage(PictureImage(entry.alpha), file, entry.format, &Files().overwrite));
}

void BM_LibraryEncode(benchmark::State& state)
{
    const PictureCase& entry = kCases[state.range(0)];
    state.SetLabel(entry.format);
    const std::string file = Files().Path(std::string("library.") + entry.format);
    for (auto _ : state)
        entry.encode(PictureImage(entry.alpha), file);
}

void BM_CodecDecode(benchmark::State& state)
{
    const PictureCase& entry = kCases[state.range(0)];
    state.SetLabel(entry.format);
    const std::string file = Files().Path(std::string("decode.") + entry.format);
    SaveImage(PictureImage(entry.alpha), file, entry.format, &Files().overwrite);
    for (auto _ : state)
    {
        std::unique_ptr<ImageBase> image(LoadImage(file, nullptr));
        benchmark::DoNotOptimize(image.get());
    }
}

void BM_LibraryDecode(benchmark::State& state)
{
    const PictureCase& entry = kCases[state.range(0)];
    state.SetLabel(entry.format);
    const std::string file = Files().Path(std::string("decode.") + entry.format);
    SaveImage(PictureImage(entry.alpha), file, entry.format, &Files().overwrite);
    for (auto _ : state)
    {
        std::vector<unsigned char> pixels;
        entry.decode(file, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}

BENCHMARK(BM_CodecEncode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryEncode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
