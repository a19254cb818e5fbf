// Character output streams that carry an output type, and the fan-out stream
// that copies its text to a list of target streams.
#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace quillomard
{

// A standard output stream that also knows what kind of text it is given, so
// a receiver such as the console buffer can file and colour it by type. Only
// subclasses exist. Destruction flushes: a subclass that owns its stream
// buffer as a member must flush or detach it in its own destructor, because
// the member is gone by the time this base flushes.
class OutputStream : public std::ostream
{
public:
    enum eOutputType : unsigned int
    {
        e_ot_info = 0,
        e_ot_warning = 1,
        e_ot_error = 2,
        e_ot_attention = 3,
        e_ot_query = 4,
        e_ot_echo = 5,
        e_ot_debug = 6,
    };
    static constexpr unsigned int OutputTypeCount = 7;

    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    ~OutputStream() override;

    // The type of the text that follows; the base ignores it.
    virtual void SetCurrentOutputType(unsigned int type);

protected:
    explicit OutputStream(std::streambuf* buffer);
};

// Copies everything written to it to its targets, not owned, kept in the
// order they were added, each at most once. Text collects until the stream is
// synchronised (std::endl, std::flush, or one of the operations below); then
// each target receives it in one piece and is flushed, in list order. Text
// synchronised while there are no targets is discarded, and so is text still
// pending when the fan-out stream is destroyed. Targets must outlive their
// membership. A target served may add and remove targets (itself too): every
// target listed when the text arrives and still listed at its turn gets it
// once, a target added meanwhile waits for the next text. No locking: one
// thread at a time.
class ControlledOutputStream : public OutputStream
{
public:
    class StreamBuffer : public std::stringbuf
    {
    public:
        StreamBuffer();

        std::vector<std::ostream*>& Targets() { return m_targets; }
        const std::vector<std::ostream*>& Targets() const { return m_targets; }

        // Drops the pending text.
        void Discard();

    protected:
        // Delivers the pending text; reports success in every case.
        int sync() override;

    private:
        std::vector<std::ostream*> m_targets;
        std::string m_spare;       // keeps its capacity between deliveries
        bool m_delivering = false; // a target that writes back here waits for the next flush
    };

    ControlledOutputStream();
    ~ControlledOutputStream() override;

    // With targets: flushes (so pending text leaves under the previous type),
    // then passes the type to every target that is an OutputStream. Without
    // targets: nothing, and the pending text stays.
    void SetCurrentOutputType(unsigned int type) override;

    // Each flushes this stream first. Adding a present target, or removing
    // an absent one, changes nothing else; the stream cannot be its own target.
    virtual void AddOutputTarget(std::ostream& target);
    virtual void RemoveOutputTarget(std::ostream& target);
    virtual void RemoveAllOutputTargets();

protected:
    const std::vector<std::ostream*>& GetOutputTargets() const { return m_buffer.Targets(); }
    virtual StreamBuffer* rdbuf() const;

private:
    mutable StreamBuffer m_buffer;
};

} // namespace quillomard
