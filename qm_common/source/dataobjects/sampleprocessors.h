// Sample-specific element processors: the nibble fills here, with the copy
// converters, the linear interpolators and the resampling loops that apply
// them.
#pragma once

#include "basetools/elementprocessors.h"
#include "dataobjects/copyconverters.h"
#include "dataobjects/linearinterpolators.h"
#include "dataobjects/resamplingloops.h"

namespace quillomard::sample_processors
{

// Sets the high nibble of every byte to the low 4 bits of the value.
class Process_Fill1NibbleHigh : public ElementProcessorInplace<unsigned char>
{
public:
    explicit Process_Fill1NibbleHigh(unsigned char value);
    void Process(unsigned char* element) override;

private:
    unsigned char m_value;
};

// Sets the low nibble of every byte to the low 4 bits of the value.
class Process_Fill1NibbleLow : public ElementProcessorInplace<unsigned char>
{
public:
    explicit Process_Fill1NibbleLow(unsigned char value);
    void Process(unsigned char* element) override;

private:
    unsigned char m_value;
};

} // namespace quillomard::sample_processors
