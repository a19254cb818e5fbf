// Effectors: objects inserted into any output stream with << that write a
// formatted piece (fills, tabs, separator lines, titles, captions) or switch
// the output type of an OutputStream. Their text goes out unformatted, so a
// pending field width does not pad it, and a failed stream ignores it.
#pragma once

#include <ostream>
#include <string>

namespace quillomard
{

class OStreamEffector
{
public:
    constexpr OStreamEffector() = default;
    virtual ~OStreamEffector();

    std::ostream& ApplyTo(std::ostream& os) const
    {
        DoEffect(os);
        return os;
    }

protected:
    constexpr OStreamEffector(const OStreamEffector&) = default;
    OStreamEffector& operator=(const OStreamEffector&) = default;

    virtual void DoEffect(std::ostream& os) const = 0;
};

inline std::ostream& operator<<(std::ostream& os, const OStreamEffector& effector)
{
    return effector.ApplyTo(os);
}

// The character, count times.
class FillEffector : public OStreamEffector
{
public:
    FillEffector(unsigned int count, char character) : m_count(count), m_character(character) {}

protected:
    void DoEffect(std::ostream& os) const override;

private:
    unsigned int m_count;
    char m_character;
};

// TAB, count times.
class TabEffector : public FillEffector
{
public:
    explicit TabEffector(unsigned int count) : FillEffector(count, '\t') {}
};

// The character count times, then std::endl (line feed and flush).
class SeparatorLineEffector : public OStreamEffector
{
public:
    SeparatorLineEffector(unsigned int count, char character)
        : m_count(count), m_character(character)
    {
    }

protected:
    void DoEffect(std::ostream& os) const override;

private:
    unsigned int m_count;
    char m_character;
};

// Three lines: width fill characters; the text, centred with leading spaces
// when asked and shorter than the width; width fill characters, std::endl.
class TitleEffector : public OStreamEffector
{
public:
    TitleEffector(const std::string& text, unsigned int width, char fill, bool centred)
        : m_text(text), m_width(width), m_fill(fill), m_centred(centred)
    {
    }

    // A new text in the same style: os << title("Next").
    TitleEffector& operator()(const std::string& text)
    {
        m_text = text;
        return *this;
    }

protected:
    void DoEffect(std::ostream& os) const override;

private:
    std::string m_text;
    unsigned int m_width;
    char m_fill;
    bool m_centred;
};

// One line: width fill characters, indent spaces, the text, indent spaces,
// width fill characters, std::endl.
class CaptionEffector : public OStreamEffector
{
public:
    CaptionEffector(const std::string& text, unsigned int width, char fill, unsigned int indent)
        : m_text(text), m_width(width), m_fill(fill), m_indent(indent)
    {
    }

    CaptionEffector& operator()(const std::string& text)
    {
        m_text = text;
        return *this;
    }

protected:
    void DoEffect(std::ostream& os) const override;

private:
    std::string m_text;
    unsigned int m_width;
    char m_fill;
    unsigned int m_indent;
};

// Passes its type to an OutputStream; any other stream is left alone.
class SetOutputTypeEffector : public OStreamEffector
{
public:
    explicit constexpr SetOutputTypeEffector(unsigned int type) : m_type(type) {}

protected:
    void DoEffect(std::ostream& os) const override;

private:
    unsigned int m_type;
};

inline FillEffector MakeFillEffector(unsigned int count, char character)
{
    return FillEffector(count, character);
}

inline SeparatorLineEffector MakeSeparatorLineEffector(unsigned int count, char character)
{
    return SeparatorLineEffector(count, character);
}

inline CaptionEffector MakeCaptionEffector(const std::string& text, unsigned int width, char fill,
                                           unsigned int indent)
{
    return CaptionEffector(text, width, fill, indent);
}

// The output types of OutputStream::eOutputType, ready before any dynamic
// initialisation runs.
extern const SetOutputTypeEffector e_info;
extern const SetOutputTypeEffector e_warning;
extern const SetOutputTypeEffector e_error;
extern const SetOutputTypeEffector e_attention;
extern const SetOutputTypeEffector e_query;
extern const SetOutputTypeEffector e_echo;
extern const SetOutputTypeEffector e_debug;

// A line feed without the flush of std::endl.
std::ostream& newline(std::ostream& os);

} // namespace quillomard
