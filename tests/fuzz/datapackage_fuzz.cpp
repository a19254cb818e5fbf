// Reads arbitrary bytes as a data package of each payload type, with the row
// and layer read flags from the first byte. Any crash, sanitizer report or
// allocation beyond what the input can fill is a fault; refusals are the
// format's exceptions or the stream's failure exception. A package that reads
// must hold a payload whose byte size the input could carry.
#include "basetools/exception.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/signalio.h"
#include "dataobjects/volumeoperations.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{

template <typename Package, typename Configure>
void Read(const std::string& bytes, Configure configure)
{
    Package package;
    configure(package);
    std::istringstream in(bytes);
    try
    {
        package.Deserialize(in);
    }
    catch (const quillomard::Exception&)
    {
        return;
    }
    catch (const std::ios_base::failure&)
    {
        return;
    }
    const auto* payload = package.GetPayload(false);
    if (payload == nullptr || payload->GetTotalByteSize() > bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    Read<quillomard::DataPackageSignal>(bytes, [](auto&) {});
    Read<quillomard::DataPackageImage>(bytes, [flags](auto& package)
                                       { package.SetRowOrderOnRead((flags & 1) != 0); });
    Read<quillomard::DataPackageVolume>(bytes,
                                        [flags](auto& package)
                                        {
                                            package.SetRowOrderOnRead((flags & 1) != 0);
                                            package.SetLayerOrderOnRead((flags & 2) != 0);
                                        });
    return 0;
}
