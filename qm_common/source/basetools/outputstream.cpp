#include "basetools/outputstream.h"

#include "basetools/assertion.h"
#include "basetools/snapshotwalk.h"

#include <algorithm>

namespace quillomard
{

OutputStream::OutputStream(std::streambuf* buffer) : std::ostream(buffer) {}

OutputStream::~OutputStream()
{
    // A destructor must not throw, whatever the exception mask says.
    try
    {
        flush();
    }
    catch (...)
    {
    }
}

void OutputStream::SetCurrentOutputType(unsigned int) {}

ControlledOutputStream::StreamBuffer::StreamBuffer() : std::stringbuf(std::ios::in | std::ios::out)
{
}

void ControlledOutputStream::StreamBuffer::Discard()
{
    std::string pending = std::move(*this).str();
    pending.clear();
    str(std::move(pending));
}

int ControlledOutputStream::StreamBuffer::sync()
{
    if (m_delivering)
        return 0;

    // The text leaves the buffer before delivery, so a target that writes back
    // into this stream finds a fresh buffer and not the text being sent.
    std::string pending = std::move(*this).str();
    str(std::move(m_spare));
    if (!m_targets.empty())
    {
        // A target may add and remove targets, itself too, while it is served.
        SnapshotWalk<std::ostream> walk(m_targets);
        m_delivering = true;
        while (std::ostream* const target = walk.Next())
        {
            // A failing target keeps its place and must not starve the others.
            try
            {
                target->write(pending.data(), static_cast<std::streamsize>(pending.size()));
                target->flush();
            }
            catch (...)
            {
            }
        }
        m_delivering = false;
    }
    pending.clear();
    m_spare = std::move(pending);
    return 0;
}

ControlledOutputStream::ControlledOutputStream() : OutputStream(&m_buffer) {}

ControlledOutputStream::~ControlledOutputStream()
{
    // Pending text is dropped, not delivered: the targets may already be gone.
    m_buffer.Discard();
    exceptions(std::ios::goodbit);
    std::ostream::rdbuf(nullptr);
}

ControlledOutputStream::StreamBuffer* ControlledOutputStream::rdbuf() const
{
    return &m_buffer;
}

void ControlledOutputStream::SetCurrentOutputType(unsigned int type)
{
    if (m_buffer.Targets().empty())
        return;
    flush();
    const std::vector<std::ostream*>& targets = m_buffer.Targets();
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (auto* typed = dynamic_cast<OutputStream*>(targets[i]))
            typed->SetCurrentOutputType(type);
}

void ControlledOutputStream::AddOutputTarget(std::ostream& target)
{
    flush();
    ASSERT(&target != this, "A fan-out stream cannot be its own target.");
    if (&target == this)
        return;
    std::vector<std::ostream*>& targets = m_buffer.Targets();
    if (std::find(targets.begin(), targets.end(), &target) == targets.end())
        targets.push_back(&target);
}

void ControlledOutputStream::RemoveOutputTarget(std::ostream& target)
{
    flush();
    std::vector<std::ostream*>& targets = m_buffer.Targets();
    targets.erase(std::remove(targets.begin(), targets.end(), &target), targets.end());
}

void ControlledOutputStream::RemoveAllOutputTargets()
{
    flush();
    m_buffer.Targets().clear();
}

} // namespace quillomard
