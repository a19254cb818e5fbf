// Loads arbitrary bytes through the codec manager as an image (the picture
// codecs and the data package), a signal and a volume (the data package), with
// parameter lists made from the input: the codecs' own names and others, with
// values of every type; then saves what loaded through every encoder of its
// category with such a list. Any crash, hang, sanitizer report or exception
// is a fault (the codecs answer failures with their results), and so is a
// broken property:
// - the same load twice gives the same container: format, shape and bytes;
// - a load with the odd list gives what a plain list gives with OriginBottom
//   (and, for volumes, OriginBack) false or true: a value of another type
//   counts as absent;
// - a data package written from a loaded container with a plain list loads
//   back as the same container.
// Pictures whose headers promise more than a million pixels are passed over:
// the codec would take their memory, which a bounded fuzz run cannot give.
//
// Input: the file's bytes, then the list at the end as FuzzedDataProvider
// takes integers from there: a count of up to eight parameters, each a name
// pick and a typed value.
#include "properties.h"

#include "basetools/exception.h"
#include "basetools/namedparameter.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodec.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/qmdpcodecs.h"
#include "dataobjects/signaloperationsmanager.h"
#include "platform/paint/imagefiles.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace quillomard;

using quillomard::fuzzing::Check;
using quillomard::fuzzing::Fault;

constexpr std::uint64_t kMaxPixels = 1u << 20;

// The codecs and services, once for the process.
struct Codecs
{
    Codecs()
    {
        for (unsigned int category : {DataCategory_Signal, DataCategory_Image, DataCategory_Volume})
            manager.RegisterDataCategory(category);
        manager.RegisterEncoder(new ImageEncoderGdiplus);
        manager.RegisterDecoder(new ImageDecoderGdiplus);
        manager.RegisterEncoder(new SignalEncoderQMDP);
        manager.RegisterDecoder(new SignalDecoderQMDP);
        manager.RegisterEncoder(new ImageEncoderQMDP);
        manager.RegisterDecoder(new ImageDecoderQMDP);
        manager.RegisterEncoder(new VolumeEncoderQMDP);
        manager.RegisterDecoder(new VolumeDecoderQMDP);
    }

    SignalOperationsManager operations;
    DataCodecManager manager;
};

// The scratch files of this process, removed when it ends.
struct Scratch
{
    std::string input = "/tmp/qm_codec_fuzz_" + std::to_string(::getpid());
    std::string output = input + ".out";
    ~Scratch()
    {
        std::remove(input.c_str());
        std::remove(output.c_str());
    }
};

// What a container is: its kind's shape, its format and every byte.
std::string Contents(const SignalBase* container)
{
    if (container == nullptr)
        return "none";
    std::string text = std::to_string(container->GetSampleFormat()) + " " +
                       std::to_string(container->GetNumSamples());
    if (const auto* image = dynamic_cast<const ImageBase*>(container))
        text += " " + std::to_string(image->GetNumRows()) + "x" +
                std::to_string(image->GetNumColumns());
    if (const auto* volume = dynamic_cast<const VolumeBase*>(container))
        text += " " + std::to_string(volume->GetNumLayers()) + "x" +
                std::to_string(volume->GetNumRows()) + "x" +
                std::to_string(volume->GetNumColumns());
    text += ":";
    text.append(reinterpret_cast<const char*>(container->GetSamplesB()),
                container->GetTotalByteSize());
    return text;
}

NamedParameterList Plain(bool originBottom, bool originBack)
{
    NamedParameterList list;
    list.Insert(NamedParameter(signal_codec_parameters::Param_OriginBottom, originBottom), true);
    list.Insert(NamedParameter(signal_codec_parameters::Param_OriginBack, originBack), true);
    list.Insert(NamedParameter(data_codec_parameters::Param_FileOverwrite, true), true);
    return list;
}

NamedParameterList OddList(FuzzedDataProvider& in)
{
    static const char* const kNames[] = {signal_codec_parameters::Param_OriginBottom,
                                         signal_codec_parameters::Param_OriginBack,
                                         data_codec_parameters::Param_FileOverwrite,
                                         data_codec_parameters::Param_ByteOrderBigEndian,
                                         data_codec_parameters::Param_UseCompression,
                                         data_codec_parameters::Param_CompressionLevel,
                                         data_codec_parameters::Param_Quality,
                                         signal_codec_parameters::Param_ImageFileFormat,
                                         "",
                                         "originbottom"};
    NamedParameterList list;
    const int count = in.ConsumeIntegralInRange<int>(0, 8);
    for (int i = 0; i < count; ++i)
    {
        const std::string name = in.PickValueInArray(kNames);
        switch (in.ConsumeIntegralInRange<int>(0, 6))
        {
        case 0:
            list.Insert(NamedParameter(name, in.ConsumeBool()), true);
            break;
        case 1:
            list.Insert(NamedParameter(name, in.ConsumeIntegral<int>()), true);
            break;
        case 2:
            list.Insert(NamedParameter(name, in.ConsumeIntegral<unsigned int>()), true);
            break;
        case 3:
            list.Insert(NamedParameter(name, in.ConsumeBool()
                                                 ? std::numeric_limits<double>::quiet_NaN()
                                                 : in.ConsumeFloatingPoint<double>()),
                        true);
            break;
        case 4:
            list.Insert(NamedParameter(name, in.ConsumeRandomLengthString(8)), true);
            break;
        case 5:
            list.Insert(NamedParameter(name, nullptr), true);
            break;
        default:
            list.Remove(name);
            break;
        }
    }
    return list;
}

// The value the codecs take for a flag: the list's bool, else false.
bool Flag(const NamedParameterList& list, const char* name)
{
    return list.GetValueBool(name, false);
}

template <typename Container>
using Loader = Container* (*)(const std::string&, const NamedParameterList*);

template <typename Container>
std::string Load(Loader<Container> load, const std::string& path, const NamedParameterList& list)
{
    const std::unique_ptr<Container> loaded(load(path, &list));
    return Contents(loaded.get());
}

template <typename Container>
void Exercise(Loader<Container> load,
              bool (*save)(const Container&, const std::string&, const std::string&,
                           const NamedParameterList*),
              const std::vector<const char*>& formats, const Scratch& scratch,
              const NamedParameterList& odd)
{
    const std::unique_ptr<Container> loaded(load(scratch.input, &odd));
    const std::string contents = Contents(loaded.get());
    Check(Load(load, scratch.input, odd) == contents, "a load gives the same every time");
    const bool bottom = Flag(odd, signal_codec_parameters::Param_OriginBottom);
    const bool back = Flag(odd, signal_codec_parameters::Param_OriginBack);
    Check(Load(load, scratch.input, Plain(bottom, back)) == contents,
          "an odd list loads as its flags say");
    if (loaded == nullptr)
        return;
    for (const char* format : formats)
        save(*loaded, scratch.output, format, &odd);
    const NamedParameterList plain = Plain(false, false);
    Check(save(*loaded, scratch.output, "QMDP", &plain),
          "a loaded container is written as a data package");
    Check(Load(load, scratch.output, plain) == contents,
          "a data package reads back what was written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Codecs codecs;
    static const Scratch scratch;
    FuzzedDataProvider in(data, size);
    const NamedParameterList odd = OddList(in);
    const std::vector<std::uint8_t> file = in.ConsumeRemainingBytes<std::uint8_t>();
    if (std::FILE* out = std::fopen(scratch.input.c_str(), "wb"))
    {
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }
    else
        return 0;
    {
        platform::paint::PictureFile picture;
        if (!picture.Open(scratch.input, kMaxPixels) &&
            picture.GetRefusal() == platform::paint::PictureRefusal::pixelLimit)
            return 0;
    }
    try
    {
        Exercise<ImageBase>(&LoadImage, &SaveImage, {"TIFF", "JPEG", "PNG", "BMP", "QMDP"}, scratch,
                            odd);
        Exercise<SignalBase>(&LoadSignal, &SaveSignal, {"QMDP"}, scratch, odd);
        Exercise<VolumeBase>(&LoadVolume, &SaveVolume, {"QMDP"}, scratch, odd);
    }
    catch (const Exception& exception)
    {
        std::fprintf(stderr, "%s\n", exception.MakeDescription(true, true, true).c_str());
        Fault("a codec throws");
    }
    return 0;
}
