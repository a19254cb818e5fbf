// The operations that signals, images and volumes do alike, written once over
// a form of the container: making one of a format's storage class, transfer
// through a registry handler, and the checks and dispatch of resampling.
//
// A form names the container and what its dimension needs:
//   using Container;                 SignalBase, ImageBase or VolumeBase
//   using LinearBytes, LinearFloats; its N-byte and N-float interpolators
//   FastLinearBytes(d, s, byteOffset, numBytes, otherBytes); optional: the
//                                    linear resampling of bytes without the
//                                    interpolator, where the form has one
//   c_dimensionMismatch;             the message when sizes differ
//   ReserveLike(d, s);               gives d the size of s
//   Handle(handler, d, s);           runs a handler on containers of one size
//   Linear(interpolator, d, s, byteOffset); the linear resampling loop
//   LinearPacked<Layout>(d, s);      the packed linear resampling
// The checks are templates, so each container kind keeps its own assertion
// sites (and ignore flags), as it would with a copy of its own.
#pragma once

#include "basetools/assertion.h"
#include "basetools/elementprocessors.h"
#include "dataobjects/linearbyteresampling.h"
#include "dataobjects/linearresamplingform.h"
#include "dataobjects/nearestresampling.h"
#include "dataobjects/operationsupport.h"
#include "dataobjects/packedsample.h"
#include "dataobjects/rawsamples.h"
#include "dataobjects/signaloperations.h"
#include "dataobjects/signaloperationsmanager.h"

namespace quillomard::container_operations
{

// A new Container<T> of the storage class of format's byte size, owned by the
// caller; null for other sizes. Its samples are not yet written.
template <typename Base, template <typename> class Container, typename... Extents>
Base* NewContainer(eSampleFormat format, Extents... extents)
{
    switch (sample_formats::ExtractByteSize(format))
    {
    case 1:
        return new Container<Sample8>(format, extents...);
    case 2:
        return new Container<Sample16>(format, extents...);
    case 3:
        return new Container<Sample24>(format, extents...);
    case 4:
        return new Container<Sample32>(format, extents...);
    case 6:
        return new Container<Sample48>(format, extents...);
    case 8:
        return new Container<Sample64>(format, extents...);
    case 12:
        return new Container<Sample96>(format, extents...);
    case 16:
        return new Container<Sample128>(format, extents...);
    default:
        return nullptr;
    }
}

// With resizeDestination, the destination first takes the source's size. A
// changed count gives a fresh block; its bytes that the handler leaves alone
// must not carry old heap contents. False when the sizes differ.
template <typename Form>
bool TransferThrough(typename Form::Container& destination, const typename Form::Container& source,
                     SignalOperationsManager::TransferSamplesHandler& handler,
                     bool resizeDestination)
{
    if (resizeDestination)
    {
        const bool allocates = destination.GetNumSamples() != source.GetNumSamples();
        Form::ReserveLike(destination, source);
        if (allocates)
            signal_walk::FillAll(destination, 0xFF);
    }
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, destination.CheckDimensionMatch(source), Form::c_dimensionMismatch);
    if (!ok)
        return false;
    Form::Handle(handler, destination, source);
    return true;
}

// Through the registry's handler for (destination format, source format);
// false when there is none, with the destination untouched.
template <typename Form>
bool TransferSamples(typename Form::Container& destination, const typename Form::Container& source,
                     bool resizeDestination)
{
    SignalOperationsManager::TransferSamplesHandler* const handler =
        SignalOperationsManager::Instance().GetTransferHandler(destination.GetSampleFormat(),
                                                               source.GetSampleFormat());
    if (handler == nullptr)
        return false;
    return TransferThrough<Form>(destination, source, *handler, resizeDestination);
}

// The three checks every resampling makes. Containers of different sample
// sizes are refused in every variant (their samples cannot be read alike);
// other format mismatches only assert.
template <typename Form>
bool CheckResampling(const typename Form::Container& destination,
                     const typename Form::Container& source)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, destination.GetNumSamples() != 0, "Destination is empty.");
    QM_CHECK_PRECONDITION(ok, source.GetNumSamples() != 0, "Source is empty.");
    ASSERT(destination.CheckSampleFormatMatch(source), "Sample-format mismatch.");
    return ok && destination.CheckSampleByteSizeMatch(source);
}

// The resampling forms after their checks have passed.
template <typename Form>
void ResampleNearest(typename Form::Container& destination, const typename Form::Container& source)
{
    resampling::NearestSamples(SampleBlockOf(destination), SampleBlockOf(source));
}

template <typename Form>
void ResampleLinearBytes(typename Form::Container& destination,
                         const typename Form::Container& source, unsigned int byteOffset,
                         unsigned int numBytes,
                         resampling::eOtherBytes otherBytes = resampling::eOtherBytes::e_kept)
{
    if constexpr (requires { &Form::FastLinearBytes; })
    {
        Form::FastLinearBytes(destination, source, byteOffset, numBytes, otherBytes);
    }
    else
    {
        if (otherBytes == resampling::eOtherBytes::e_setToFF)
            signal_walk::FillAll(destination, 0xFF);
        typename Form::LinearBytes interpolator(numBytes);
        Form::Linear(interpolator, destination, source, byteOffset);
    }
}

template <typename Form>
void ResampleLinearFloats(typename Form::Container& destination,
                          const typename Form::Container& source, unsigned int componentOffset,
                          unsigned int numComponents)
{
    typename Form::LinearFloats interpolator(numComponents);
    Form::Linear(interpolator, destination, source, 4 * componentOffset);
}

// The whole source onto the whole destination with the linear forms of the
// destination's format; true when the filter and format were handled. The
// linear forms of bytes treat the bytes they do not blend as otherBytes says
// (the other forms write whole samples).
template <typename Form>
bool Resample(typename Form::Container& destination, const typename Form::Container& source,
              eResampleFilter filter,
              resampling::eOtherBytes otherBytes = resampling::eOtherBytes::e_kept)
{
    using resampling::LinearForm;
    if (!CheckResampling<Form>(destination, source))
        return false;
    if (filter == e_rf_nearest)
    {
        ResampleNearest<Form>(destination, source);
        return true;
    }
    if (filter != e_rf_linear)
        return false;
    const LinearForm form = resampling::LinearFormOf(destination.GetSampleFormat());
    switch (form.kind)
    {
    case LinearForm::e_bytes:
        ResampleLinearBytes<Form>(destination, source, 0, form.count, otherBytes);
        return true;
    case LinearForm::e_floats:
        ResampleLinearFloats<Form>(destination, source, 0, form.count);
        return true;
    case LinearForm::e_packed4444:
        Form::template LinearPacked<sample_formats::PackedSample4_UShort4444>(destination, source);
        return true;
    case LinearForm::e_packed1555:
        Form::template LinearPacked<sample_formats::PackedSample4_UShort1555>(destination, source);
        return true;
    case LinearForm::e_unsupported:
        break;
    }
    return false;
}

template <typename Form>
void Resample_Nearest(typename Form::Container& destination, const typename Form::Container& source)
{
    if (CheckResampling<Form>(destination, source))
        ResampleNearest<Form>(destination, source);
}

// Blends numBytes bytes from byteOffset; the other bytes stay.
template <typename Form>
void Resample_Linear_NBytes(typename Form::Container& destination,
                            const typename Form::Container& source, unsigned int byteOffset,
                            unsigned int numBytes)
{
    const unsigned int sampleByteSize = destination.GetSampleByteSize();
    bool ok = CheckResampling<Form>(destination, source);
    QM_CHECK_PRECONDITION(ok, numBytes <= sampleByteSize, "Num-bytes-per-sample out of range.");
    QM_CHECK_PRECONDITION(ok, signal_walk::IsRunInSample(byteOffset, numBytes, sampleByteSize),
                          "Byte-offset out of range.");
    if (ok)
        ResampleLinearBytes<Form>(destination, source, byteOffset, numBytes);
}

template <typename Form>
void Resample_Linear_NFloats(typename Form::Container& destination,
                             const typename Form::Container& source, unsigned int componentOffset,
                             unsigned int numComponents)
{
    const unsigned int floatsPerSample = destination.GetSampleByteSize() / 4;
    bool ok = CheckResampling<Form>(destination, source);
    QM_CHECK_PRECONDITION(ok, numComponents <= floatsPerSample,
                          "Num-components-per-sample out of range.");
    QM_CHECK_PRECONDITION(
        ok, signal_walk::IsRunInSample(componentOffset, numComponents, floatsPerSample),
        "Component-offset out of range.");
    if (ok)
        ResampleLinearFloats<Form>(destination, source, componentOffset, numComponents);
}

} // namespace quillomard::container_operations
