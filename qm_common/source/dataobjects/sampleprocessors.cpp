/*
 * Overwrites one 4-bit half of each byte passed to Process with a fixed value; the constructors
 * cut that value to its low 4 bits, so 0x1F fills with 0xF.
 */
#include "dataobjects/sampleprocessors.h"

#include "dataobjects/packedsample.h"

namespace quillomard::sample_processors
{

Process_Fill1NibbleHigh::Process_Fill1NibbleHigh(unsigned char value)
    : m_value(static_cast<unsigned char>(value & 0x0F))
{
}

void Process_Fill1NibbleHigh::Process(unsigned char* element)
{
    sample_formats::SetNibbleHigh(*element, m_value);
}

Process_Fill1NibbleLow::Process_Fill1NibbleLow(unsigned char value)
    : m_value(static_cast<unsigned char>(value & 0x0F))
{
}

void Process_Fill1NibbleLow::Process(unsigned char* element)
{
    sample_formats::SetNibbleLow(*element, m_value);
}

} // namespace quillomard::sample_processors
