// The handlers every registry starts with: 38 transfer handlers between the
// named formats and 4 convert handlers that only relabel. Each transfer
// handler is a thin adapter over the per-sample operations with fixed byte
// offsets. The handler objects are static, stateless and shared by every
// registry; nothing outside reaches them except through a registry.
#include "dataobjects/bytelanes.h"
#include "dataobjects/operationsupport.h"
#include "dataobjects/sampleoperations.h"
#include "dataobjects/signaloperationsmanager.h"

#include <iterator>

namespace quillomard
{
namespace
{

using TransferSamplesHandler = SignalOperationsManager::TransferSamplesHandler;
using ConvertSamplesHandler = SignalOperationsManager::ConvertSamplesHandler;

// Used where both formats give the same bytes to each sample, such as L8 with A8 or X8R8G8B8 with
// A8R8G8B8, so whole samples go across and no offsets are needed.
class TSH_CopySamples final : public TransferSamplesHandler
{
public:
    ~TSH_CopySamples() override = default;
    void Handle(SignalBase& destination, const SignalBase& source) override
    {
        CopySamples(destination, source);
    }
};

// D is the byte offset in the destination sample, S the one in the source sample and N the number
// of bytes. With <0, 3, 1>, byte 3 of each A8R8G8B8 sample, its alpha, lands in byte 0 of an A8
// sample.
template <unsigned int D, unsigned int S, unsigned int N>
class TSH_CopySamples_NBytes final : public TransferSamplesHandler
{
public:
    ~TSH_CopySamples_NBytes() override = default;
    void Handle(SignalBase& destination, const SignalBase& source) override
    {
        CopySamples_NBytes(destination, D, source, S, N);
    }
};

// D is where the luminance byte goes and S where the blue, green, red triple starts. Destination
// comes before source, as in the calls below; swapped offsets would still compile.
template <unsigned int D, unsigned int S>
class TSH_CopySamples_3BytesBGRTo1ByteL final : public TransferSamplesHandler
{
public:
    ~TSH_CopySamples_3BytesBGRTo1ByteL() override = default;
    void Handle(SignalBase& destination, const SignalBase& source) override
    {
        CopySamples_3BytesBGRTo1ByteL(destination, D, source, S);
    }
};

// The reverse direction: S locates the single luminance byte and D the first of the three colour
// bytes, so the destination sample needs room for D + 3 bytes.
template <unsigned int D, unsigned int S>
class TSH_CopySamples_1ByteLTo3BytesBGR final : public TransferSamplesHandler
{
public:
    ~TSH_CopySamples_1ByteLTo3BytesBGR() override = default;
    void Handle(SignalBase& destination, const SignalBase& source) override
    {
        CopySamples_1ByteLTo3BytesBGR(destination, D, source, S);
    }
};

// Luminance, then one byte cloned from SC to DC; A8L8 from A8R8G8B8 in one
// pass (and A8R8G8B8 from A8L8 below).
template <unsigned int D, unsigned int S, unsigned int DC, unsigned int SC>
class TSH_CopySamples_3BytesBGRTo1ByteL1ByteClone final : public TransferSamplesHandler
{
public:
    ~TSH_CopySamples_3BytesBGRTo1ByteL1ByteClone() override = default;
    void Handle(SignalBase& destination, const SignalBase& source) override
    {
        // The one-pass routine takes no offsets, so its layout is fixed: luminance to byte 0,
        // alpha from byte 3 to byte 1. Testing the offsets at compile time keeps it out of
        // instances with another layout.
        if constexpr (D == 0 && S == 0 && DC == 1 && SC == 3)
        {
            // The sizes, the equal counts and the buffers are known only at run time. When one of
            // these tests fails, control drops to the general walk below, which gets the signals
            // as they are.
            if (destination.GetSampleByteSize() == 2 && source.GetSampleByteSize() == 4 &&
                destination.GetNumSamples() == source.GetNumSamples() &&
                destination.GetSamplesB() != nullptr && source.GetSamplesB() != nullptr)
                return sample_bytes::LuminanceAndAlpha(
                    destination.GetSamplesB(), source.GetSamplesB(), destination.GetNumSamples());
        }
        // The lambda captures nothing, because the offsets are template constants. It must work on
        // `to` and `from` only, not on the outer signals, since the walk decides what part it
        // hands over.
        signal_walk::InCachedRuns(destination, source,
                                  [](SignalBase& to, const SignalBase& from)
                                  {
                                      CopySamples_3BytesBGRTo1ByteL(to, D, from, S);
                                      // DC has to differ from D, or the cloned byte would
                                      // overwrite the luminance just written.
                                      CopySamples_NBytes(to, DC, from, SC, 1);
                                  });
    }
};

template <unsigned int D, unsigned int S, unsigned int DC, unsigned int SC>
class TSH_CopySamples_1ByteLTo3BytesBGR1ByteClone final : public TransferSamplesHandler
{
public:
    ~TSH_CopySamples_1ByteLTo3BytesBGR1ByteClone() override = default;
    void Handle(SignalBase& destination, const SignalBase& source) override
    {
        // Mirror of the shortcut above: luminance in byte 0 is spread over bytes 0 to 2 and byte 1
        // becomes byte 3. A8L8 bytes (80, 200) give (80, 80, 80, 200).
        if constexpr (D == 0 && S == 0 && DC == 3 && SC == 1)
        {
            if (destination.GetSampleByteSize() == 4 && source.GetSampleByteSize() == 2 &&
                destination.GetNumSamples() == source.GetNumSamples() &&
                destination.GetSamplesB() != nullptr && source.GetSamplesB() != nullptr)
                return sample_bytes::SpreadLuminanceAndAlpha(
                    destination.GetSamplesB(), source.GetSamplesB(), destination.GetNumSamples());
        }
        signal_walk::InCachedRuns(destination, source,
                                  [](SignalBase& to, const SignalBase& from)
                                  {
                                      CopySamples_1ByteLTo3BytesBGR(to, D, from, S);
                                      // The colour step fills D to D + 2, so DC must lie outside
                                      // that range; the registered instance uses 0 to 2 and 3.
                                      CopySamples_NBytes(to, DC, from, SC, 1);
                                  });
    }
};

// Name is pasted into both the class name and the called function, so a CopySamples_ function with
// that suffix, taking destination and source, must exist. The closing semicolon is left to each
// use.
#define QM_CONVERTING_TRANSFER_HANDLER(Name)                                                       \
    class TSH_CopySamples_##Name final : public TransferSamplesHandler                             \
    {                                                                                              \
    public:                                                                                        \
        ~TSH_CopySamples_##Name() override = default;                                              \
        void Handle(SignalBase& destination, const SignalBase& source) override                    \
        {                                                                                          \
            CopySamples_##Name(destination, source);                                               \
        }                                                                                          \
    }

// Expands to TSH_CopySamples_UInt8888_To_UShort4444, whose Handle calls
// CopySamples_UInt8888_To_UShort4444. These converters take no offsets, as the packed or float
// layout is part of the function itself.
QM_CONVERTING_TRANSFER_HANDLER(UInt8888_To_UShort4444);
QM_CONVERTING_TRANSFER_HANDLER(UShort4444_To_UInt8888);
QM_CONVERTING_TRANSFER_HANDLER(UInt8888_To_UShort1555);
QM_CONVERTING_TRANSFER_HANDLER(UShort1555_To_UInt8888);
QM_CONVERTING_TRANSFER_HANDLER(FP32Norm_To_UInt8);
QM_CONVERTING_TRANSFER_HANDLER(UInt8_To_FP32Norm);

#undef QM_CONVERTING_TRANSFER_HANDLER

// Formats whose bytes mean the same: relabelling is the whole conversion.
class CSH_Null final : public ConvertSamplesHandler
{
public:
    ~CSH_Null() override = default;
    // Leaves the samples untouched, so a pair whose bytes need changing must not be given this
    // handler. Between X8R8G8B8 and A8R8G8B8 the fourth byte keeps its value and merely starts or
    // stops counting as alpha.
    void Handle(SignalBase&, eSampleFormat) override {}
};

// One object serves many table rows, which works because the handlers hold no data. They are not
// const, since the table and the registration take them by plain reference.
TSH_CopySamples g_copySamples;
TSH_CopySamples_NBytes<0, 0, 1> g_copyByte0To0;
TSH_CopySamples_NBytes<0, 1, 1> g_copyByte1To0;
TSH_CopySamples_NBytes<1, 0, 1> g_copyByte0To1;
TSH_CopySamples_NBytes<0, 3, 1> g_copyByte3To0;
// Puts an A8 value into the alpha byte of A8R8G8B8 and names no colour byte as a target.
TSH_CopySamples_NBytes<3, 0, 1> g_copyByte0To3;
TSH_CopySamples_3BytesBGRTo1ByteL<0, 0> g_bgrToL;
TSH_CopySamples_1ByteLTo3BytesBGR<0, 0> g_lToBgr;
// These offsets, like those of g_lToBgrCloneAlpha, are the ones that compile the one-pass branch
// in.
TSH_CopySamples_3BytesBGRTo1ByteL1ByteClone<0, 0, 1, 3> g_bgrToLCloneAlpha;
TSH_CopySamples_1ByteLTo3BytesBGR1ByteClone<0, 0, 3, 1> g_lToBgrCloneAlpha;
TSH_CopySamples_UInt8888_To_UShort4444 g_uint8888ToUShort4444;
TSH_CopySamples_UShort4444_To_UInt8888 g_ushort4444ToUInt8888;
TSH_CopySamples_UInt8888_To_UShort1555 g_uint8888ToUShort1555;
TSH_CopySamples_UShort1555_To_UInt8888 g_ushort1555ToUInt8888;
TSH_CopySamples_FP32Norm_To_UInt8 g_fp32NormToUInt8;
TSH_CopySamples_UInt8_To_FP32Norm g_uint8ToFP32Norm;
CSH_Null g_nullConversion;

// Destination stands before source, as in RegisterTransferHandler. Both have the same type, so a
// swapped row compiles and registers the opposite direction.
struct TransferEntry
{
    eSampleFormat destination;
    eSampleFormat source;
    // A reference has to be bound, so a row without a handler does not compile.
    TransferSamplesHandler& handler;
};

// The direction and the alpha decide the handler. A8 from A8R8G8B8 takes the alpha byte, while A8
// from X8R8G8B8, which has no alpha, takes the luminance. A pair that is absent, such as L8 from
// A4R4G4B4, gets no handler from here.
const TransferEntry g_defaultTransfers[] = {
    {e_sf_L8, e_sf_L8, g_copySamples},
    {e_sf_L8, e_sf_A8, g_copySamples},
    {e_sf_A8, e_sf_L8, g_copySamples},
    {e_sf_A8, e_sf_A8, g_copySamples},
    {e_sf_L8, e_sf_A8L8, g_copyByte0To0},
    {e_sf_A8, e_sf_A8L8, g_copyByte1To0},
    {e_sf_A8L8, e_sf_L8, g_copyByte0To0},
    {e_sf_A8L8, e_sf_A8, g_copyByte0To1},
    {e_sf_A8L8, e_sf_A8L8, g_copySamples},
    {e_sf_A4R4G4B4, e_sf_A4R4G4B4, g_copySamples},
    {e_sf_L8, e_sf_X8R8G8B8, g_bgrToL},
    {e_sf_L8, e_sf_A8R8G8B8, g_bgrToL},
    {e_sf_A8, e_sf_X8R8G8B8, g_bgrToL},
    {e_sf_A8, e_sf_A8R8G8B8, g_copyByte3To0},
    {e_sf_X8R8G8B8, e_sf_L8, g_lToBgr},
    {e_sf_X8R8G8B8, e_sf_A8, g_lToBgr},
    {e_sf_A8R8G8B8, e_sf_L8, g_lToBgr},
    {e_sf_A8R8G8B8, e_sf_A8, g_copyByte0To3},
    {e_sf_A8L8, e_sf_X8R8G8B8, g_bgrToL},
    {e_sf_A8L8, e_sf_A8R8G8B8, g_bgrToLCloneAlpha},
    {e_sf_A4R4G4B4, e_sf_X8R8G8B8, g_uint8888ToUShort4444},
    {e_sf_A4R4G4B4, e_sf_A8R8G8B8, g_uint8888ToUShort4444},
    {e_sf_A1R5G5B5, e_sf_X8R8G8B8, g_uint8888ToUShort1555},
    {e_sf_A1R5G5B5, e_sf_A8R8G8B8, g_uint8888ToUShort1555},
    {e_sf_X8R8G8B8, e_sf_A8L8, g_lToBgr},
    {e_sf_X8R8G8B8, e_sf_A4R4G4B4, g_ushort4444ToUInt8888},
    {e_sf_X8R8G8B8, e_sf_A1R5G5B5, g_ushort1555ToUInt8888},
    {e_sf_A8R8G8B8, e_sf_A8L8, g_lToBgrCloneAlpha},
    {e_sf_A8R8G8B8, e_sf_A4R4G4B4, g_ushort4444ToUInt8888},
    {e_sf_A8R8G8B8, e_sf_A1R5G5B5, g_ushort1555ToUInt8888},
    {e_sf_X8R8G8B8, e_sf_X8R8G8B8, g_copySamples},
    {e_sf_X8R8G8B8, e_sf_A8R8G8B8, g_copySamples},
    {e_sf_A8R8G8B8, e_sf_X8R8G8B8, g_copySamples},
    {e_sf_A8R8G8B8, e_sf_A8R8G8B8, g_copySamples},
    {e_sf_L8, e_sf_FP32NormL, g_fp32NormToUInt8},
    {e_sf_L8, e_sf_FP32NormA, g_fp32NormToUInt8},
    {e_sf_FP32NormL, e_sf_L8, g_uint8ToFP32Norm},
    {e_sf_FP32NormA, e_sf_L8, g_uint8ToFP32Norm},
};
// Stops the build when a row is added or lost without this number being changed too. It counts
// rows only, so a pair listed twice in place of another would pass.
static_assert(std::size(g_defaultTransfers) == 38);

// Needs no handler field, because the registration below gives g_nullConversion to all rows.
struct ConvertEntry
{
    eSampleFormat destination;
    eSampleFormat source;
};

// Registration works in one direction, so both orders of a pair are listed.
constexpr ConvertEntry g_defaultConversions[] = {
    {e_sf_L8, e_sf_A8},
    {e_sf_A8, e_sf_L8},
    {e_sf_X8R8G8B8, e_sf_A8R8G8B8},
    {e_sf_A8R8G8B8, e_sf_X8R8G8B8},
};

} // namespace

void SignalOperationsManager::RegisterDefaultTransferHandlers()
{
    // Adding a default transfer takes a row in the table and a new count in the assertion; this
    // loop stays as it is.
    for (const TransferEntry& entry : g_defaultTransfers)
        RegisterTransferHandler(entry.destination, entry.source, entry.handler);
}

void SignalOperationsManager::RegisterDefaultConvertHandlers()
{
    // Convert handlers work on one signal and a target format, unlike transfer handlers with their
    // two signals, and so are registered through a call of their own.
    for (const ConvertEntry& entry : g_defaultConversions)
        RegisterConvertHandler(entry.destination, entry.source, g_nullConversion);
}

} // namespace quillomard
