// The element access every buffer class offers, as an empty base over the
// buffer class itself: the buffer keeps its element array in m_elements (null
// while it holds none) and befriends this class, so the access costs neither a
// field nor a virtual call.
#pragma once

namespace quillomard
{

template <typename Buffer, typename T>
class BufferStandardInterface
{
public:
    // Null while the buffer holds no elements.
    T* GetElements() { return static_cast<Buffer&>(*this).m_elements; }
    const T* GetElements() const { return static_cast<const Buffer&>(*this).m_elements; }

protected:
    BufferStandardInterface() = default;
    ~BufferStandardInterface() = default;
    BufferStandardInterface(const BufferStandardInterface&) = default;
    BufferStandardInterface& operator=(const BufferStandardInterface&) = default;
};

} // namespace quillomard
