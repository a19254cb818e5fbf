// resource_converter: turns one image file into a data-package image file,
// converting its samples to another format first when asked. Every failure
// ends the run with an "ERROR: " line and a non-zero exit status; a source
// the decoders refuse is reported with their reason, such as the pixel limit
// that "-max-pixels" raises.
#include "basetools/commandlineparser.h"
#include "basetools/consoletool.h"
#include "basetools/effectors.h"
#include "basetools/filesystem.h"
#include "basetools/namedparameter.h"
#include "basetools/stringutils.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/qmdpcodecs.h"
#include "dataobjects/sampleformat.h"
#include "dataobjects/signaloperationsmanager.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

namespace
{

using namespace quillomard;

const char* BoolText(bool value)
{
    return value ? "true" : "false";
}

// The limit of "-max-pixels=N", left alone when it is not given. False for a
// value that is no whole number from 1 up, a bare "-max-pixels" and a limit
// given twice: which one the user meant cannot be told.
bool ReadPixelLimit(const CommandLineParser& parser, unsigned int& maxPixels)
{
    unsigned int given = 0;
    bool valid = true;
    for (unsigned int i = 0; i < parser.GetNumArguments(); ++i)
    {
        const CommandLineParser::Argument& argument = parser.GetArgument(i);
        if (argument == CommandLineParser::e_at_string || argument.Option() != "max-pixels")
            continue;
        ++given;
        valid = argument == CommandLineParser::e_at_assignment &&
                ToValue(argument.Assignment().Value(), maxPixels) && maxPixels != 0;
    }
    return given <= 1 && valid;
}

int Convert(const CommandLineParser& parser)
{
    std::ostream& out = std::cout;
    WriteToolBanner(out, "resource-converter v1.0",
                    {"arguments: -src='source file'", "           -dst='destination file'",
                     "           -overwrite", "           -format='destination sample format'",
                     "           -origin-bottom", "           -big-endian",
                     "           -max-pixels='largest source picture in pixels'"});

    const bool overwrite = parser.GetOption("overwrite");
    const bool originBottom = parser.GetOption("origin-bottom");
    const bool bigEndian = parser.GetOption("big-endian");

    unsigned int format = 0;
    std::string formatName;
    if (parser.GetAssignment("format", formatName))
    {
        format = sample_formats::MapNameToSampleFormat(formatName);
        if (format == 0)
            return ReportToolError(out, "invalid sample format specified.");
    }

    // The decoders refuse larger pictures before they allocate them; a user
    // who means to convert one says so.
    unsigned int maxPixels = signal_codec_parameters::Value_MaxPixels_Default;
    if (!ReadPixelLimit(parser, maxPixels))
        return ReportToolError(out, "invalid pixel limit specified.");

    std::string source;
    if (!parser.GetAssignment("src", source))
        return ReportToolError(out, "missing argument <src>.");
    file_system::ForceFullPathName(source, false);
    std::string destination;
    if (!parser.GetAssignment("dst", destination))
        return ReportToolError(out, "missing argument <dst>.");
    file_system::ForceFullPathName(destination, false);

    out << "echoing arguments..." << std::endl;
    out << "source file: " << source << std::endl;
    out << "destination file: " << destination << std::endl;
    out << "overwrite: " << BoolText(overwrite) << std::endl;
    out << "format: " << sample_formats::MapSampleFormatToName(format) << std::endl;
    out << "origin-bottom: " << BoolText(originBottom) << std::endl;
    out << "big-endian: " << BoolText(bigEndian) << std::endl;
    out << SeparatorLineEffector(70, '-');

    if (!file_system::FileExists(source))
        return ReportToolError(out, "source file does not exist.");
    // A pipe or a device would keep the decoders waiting for a writer, and
    // has no size to check a picture's header against.
    if (std::error_code error; !std::filesystem::is_regular_file(source, error))
        return ReportToolError(out, "source file is not a regular file.");
    if (file_system::FileExists(destination) && !overwrite)
    {
        out << "Destination file exists. Overwrite flag is not specified. Exiting." << std::endl;
        return ToolFailure;
    }
    // Only a regular file is replaced (the save refuses anything else too);
    // saying so now spares the decoding.
    if (const std::string refusal = file_system::DescribeReplaceRefusal(destination);
        !refusal.empty())
        return ReportToolError(out, "destination file cannot be replaced (" + refusal + ").");

    // Both services live for this run only; the codec manager owns the codecs.
    SignalOperationsManager signalOperations;
    DataCodecManager codecs;
    codecs.RegisterDataCategory(DataCategory_Image);
    codecs.RegisterDecoder(new ImageDecoderGdiplus);
    codecs.RegisterDecoder(new ImageDecoderQMDP);
    codecs.RegisterEncoder(new ImageEncoderQMDP);

    NamedParameterList encoderDefaults;
    encoderDefaults.Insert(
        NamedParameter(signal_codec_parameters::Param_OriginBottom, originBottom), true);
    encoderDefaults.Insert(
        NamedParameter(data_codec_parameters::Param_ByteOrderBigEndian, bigEndian), true);
    encoderDefaults.Insert(NamedParameter(data_codec_parameters::Param_FileOverwrite, overwrite),
                           true);
    codecs.SetEncoderDefaultParamList(DataCategory_Image, encoderDefaults);
    codecs.SetDecoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory(false, false));
    NamedParameterList decoderDefaults = codecs.GetDecoderDefaultParamList(DataCategory_Image);
    decoderDefaults.Insert(NamedParameter(signal_codec_parameters::Param_MaxPixels, maxPixels),
                           true);
    codecs.SetDecoderDefaultParamList(DataCategory_Image, decoderDefaults);

    const std::unique_ptr<ImageBase> loaded(LoadImage(source, nullptr));
    if (!loaded)
    {
        // Which limit refused the picture, or what else is wrong with it, when
        // a decoder knew its format.
        const std::string& failure = codecs.GetLoadFailure();
        return ReportToolError(out, failure.empty()
                                        ? "no decoder reads the source file."
                                        : "no decoder reads the source file: " + failure + ".");
    }
    out << "recognized source-file as image." << std::endl;

    std::unique_ptr<ImageBase> converted;
    if (format != 0)
    {
        converted.reset(ManufactureImage(static_cast<eSampleFormat>(format), 0, 0));
        if (!converted)
            return ReportToolError(out, "failed to create destination-format image.");
        if (!TransferSamples2D(*converted, *loaded, true))
            return ReportToolError(out, "failed to convert image to destination-format.");
    }

    out << "writing destination-file." << std::endl;
    if (!SaveImage(converted ? *converted : *loaded, destination,
                   signal_codec_parameters::Value_ImageFileFormat_QMDP, nullptr))
        return ReportToolError(out, "failed to write destination-file.");
    return ToolSuccess;
}

} // namespace

int main(int argc, char** argv)
{
    return quillomard::RunConsoleTool(argc, argv, Convert);
}
