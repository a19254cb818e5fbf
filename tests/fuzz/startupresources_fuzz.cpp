// Loads arbitrary bytes as the standard tile texture the kernel loads at
// start-up from the file its folder supplies (gui_std_tiletexture_set0.tif),
// through the image codecs as the kernel registers them (the picture files,
// then the data package), and makes the renderer texture from what
// registered, as a connected video renderer does. The fonts the kernel
// registers at start-up are drawn from the system's font configuration, not
// read from a file it names, so they take no input here. Any crash, hang,
// sanitizer report or exception is a fault, and so is a broken property:
// - a load registers the texture, 128 x 128 texels of A8R8G8B8 whose renderer
//   texture receives a whole level, and writes nothing on the log; or it
//   registers nothing and writes one error line that names the file and,
//   in brackets, why it did not load; a picture of another size within the
//   pixel limit registers too, and the renderer texture is opaque white with
//   the texture's warning on the framework log (the texture's debug check
//   of its source reports the mismatch as well: for such a picture alone it
//   is answered so that the load goes on, as a person at the dialog would);
// - the same bytes load the same way every time.
//
// Input: the file's bytes.
#include "properties.h"

#include "basetools/exception.h"
#include "basetools/namedparameter.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/qmdpcodecs.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/manager.h"
#include "gui/stdtiletextures.h"
#include "gui/tiletexture.h"
#include "support/guitestbed.h"
#include "support/recordingtextures.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace
{

using namespace quillomard;
namespace tiles = gui::std_tile_textures;

using quillomard::fuzzing::Check;
using quillomard::fuzzing::Fault;

// The services of the kernel's start-up, once for the process, with a
// renderer that makes textures connected.
struct StartUp
{
    StartUp()
    {
        codecs.RegisterDataCategory(DataCategory_Image);
        codecs.RegisterEncoder(new ImageEncoderGdiplus);
        codecs.RegisterEncoder(new ImageEncoderQMDP);
        codecs.RegisterDecoder(new ImageDecoderGdiplus);
        codecs.RegisterDecoder(new ImageDecoderQMDP);
        RegisterDefaultImageFileExtensions();
        renderer.Recorder().createTextures = true;
        manager.ConnectVideoRenderer(renderer);
        manager.CreateVideoResources(false);
    }
    ~StartUp() { manager.DisconnectVideoRenderer(); }

    SignalOperationsManager operations;
    DataCodecManager codecs;
    testing_support::TestKernel kernel;
    testing_support::GUILogStreams streams;
    testing_support::TestVideoRenderer renderer;
    gui::Manager manager;
};

// The folder of this process, holding the file under the kernel's name;
// removed when the process ends.
struct Folder
{
    std::string path = "/tmp/qm_startup_fuzz_" + std::to_string(::getpid());
    std::string file = path + "/" + tiles::DefaultFileName_Set0;
    Folder() { std::filesystem::create_directory(path); }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Whether the file holds a picture within the pixel limit of another size
// than the texture's.
bool OfAnotherSize(const Folder& folder)
{
    NamedParameterList params;
    params.Insert(NamedParameter(signal_codec_parameters::Param_MaxPixels, 128u * 128u), true);
    const std::unique_ptr<ImageBase> picture(LoadImage(folder.file, &params));
    return picture != nullptr && (picture->GetNumRows() != 128 || picture->GetNumColumns() != 128);
}

// What a load did: its log, or the texels the renderer received.
std::string Load(StartUp& startUp, const Folder& folder)
{
    std::ostringstream log;
    const bool otherSize = OfAnotherSize(folder);
    if (otherSize)
        ::setenv("QM_DIALOG_ANSWER", "retry", 1);
    startUp.streams.text.str("");
    const bool registered =
        tiles::RegisterTileTexture_Set0(log, true, tiles::TileTextureName_Set0, folder.file);
    if (otherSize)
        ::setenv("QM_DIALOG_ANSWER", "abort", 1);
    const gui::TileTexture* texture = startUp.manager.GetTileTexture(tiles::TileTextureName_Set0);
    Check(registered == (texture != nullptr), "a texture is registered when the load says so");
    if (!registered)
    {
        const std::string line = log.str();
        const std::string start = std::string("Failed to load tile-texure: ") +
                                  tiles::TileTextureName_Set0 + " from file: " + folder.file + " (";
        Check(line.size() > start.size() + 2 && line.compare(0, start.size(), start) == 0 &&
                  line.compare(line.size() - 2, 2, ")\n") == 0 &&
                  line.find('\n') == line.size() - 1,
              "a failed load is one line naming the file and the reason");
        return line;
    }
    Check(log.str().empty(), "a load writes nothing on the log");
    Check(texture->GetWidth() == 128 && texture->GetHeight() == 128 &&
              texture->GetSampleFormat() == e_sf_A8R8G8B8,
          "the texture is 128 x 128 of A8R8G8B8");
    startUp.manager.SyncObjectStates();
    const auto* texels = dynamic_cast<const testing_support::RecordingTexture2D*>(
        texture->GetVideoRendererResource());
    Check(texels != nullptr && texels->level0Rows == 128 && texels->level0RowBytes == 128 * 4,
          "the renderer texture receives a whole level");
    std::string contents(texels->level0.begin(), texels->level0.end());
    if (otherSize)
    {
        Check(contents.find_first_not_of('\xFF') == std::string::npos,
              "a picture of another size gives opaque white");
        Check(startUp.streams.text.str().find("GUI-texture / source-image dimension mismatch: ") !=
                  std::string::npos,
              "the texture warns of another size");
    }
    startUp.manager.UnregisterTileTexture(tiles::TileTextureName_Set0);
    return contents;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static StartUp startUp;
    static const Folder folder;
    if (std::FILE* out = std::fopen(folder.file.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    else
        return 0;
    try
    {
        const std::string first = Load(startUp, folder);
        Check(Load(startUp, folder) == first, "a load gives the same every time");
    }
    catch (const Exception& exception)
    {
        std::fprintf(stderr, "%s\n", exception.MakeDescription(true, true, true).c_str());
        Fault("a load throws");
    }
    return 0;
}
