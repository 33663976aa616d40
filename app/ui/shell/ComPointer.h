#pragma once

#if JUCE_WINDOWS
 #include <unknwn.h>

 #include <memory>

namespace vantor
{
/** Lets go of a COM object's reference. */
struct ComRelease
{
    void operator() (IUnknown* object) const { object->Release(); }
};

/** Owns one reference to a COM object (Windows only). */
template <typename Interface>
using ComPointer = std::unique_ptr<Interface, ComRelease>;
} // namespace vantor
#endif
