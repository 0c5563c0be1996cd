/*
 * Loads a bundle's library directly, without JUCE's plug-in hosting, and prints what its class
 * factory reports. A module object brackets the work: entry on construction, exit and unloading on
 * destruction. The factory is asked for its own data first, then for each class, through the
 * wide-text interface where that applies and the older one otherwise. Interface pointers sit in
 * smart references that release them before the module goes.
 */
#include "Vst3Factory.h"

#include "HostErrors.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wzero-as-null-pointer-constant",
                                     "-Wold-style-cast", "-Wextra-semi")
#include <pluginterfaces/base/ipluginbase.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cstring>
#include <memory>

namespace
{
using namespace Steinberg;

#if defined(__x86_64__)
constexpr auto bundleArchitecture = "x86_64-linux";
#elif defined(__aarch64__)
constexpr auto bundleArchitecture = "aarch64-linux";
#else
#error "the bundle folder of this machine architecture is unknown"
#endif

// A Linux bundle keeps its library in the folder of the machine architecture, named after the bundle.
juce::File libraryOf (const juce::File& bundle)
{
    // On x86-64, Synth.vst3 gives Synth.vst3/Contents/x86_64-linux/Synth.so.
    return bundle.getChildFile ("Contents").getChildFile (bundleArchitecture)
        .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

struct Releaser
{
    // A unique_ptr does not call its deleter for null, so no test is needed.
    void operator() (FUnknown* object) const { object->release(); }
};

template <typename Interface>
using Reference = std::unique_ptr<Interface, Releaser>;

template <typename Interface>
Reference<Interface> queryInterface (FUnknown& object)
{
    // Stays null when the object does not offer the interface, so callers test the returned
    // reference. On success that reference takes over the count queryInterface added.
    Interface* result = nullptr;
    object.queryInterface (Interface::iid, reinterpret_cast<void**> (&result));
    return Reference<Interface> (result);
}

// The library between ModuleEntry and ModuleExit, as a host holds it while it reads the factory.
class EnteredModule
{
public:
    explicit EnteredModule (const juce::File& library)
    {
        if (! library.existsAsFile() || ! handle.open (library.getFullPathName()))
            throw HostError ("cannot load " + library.getFullPathName().toStdString());

        const auto entry = reinterpret_cast<bool (*) (void*)> (handle.getFunction ("ModuleEntry"));

        // If this throws, the destructor does not run and ModuleExit is not called, but handle is
        // already built and still closes the library.
        if (entry == nullptr || ! entry (handle.getNativeHandle()))
            throw HostError ("ModuleEntry failed in " + library.getFullPathName().toStdString());
    }

    ~EnteredModule()
    {
        // Runs before handle is destroyed, so the library is still loaded while it shuts down.
        if (const auto exit = reinterpret_cast<bool (*)()> (handle.getFunction ("ModuleExit")))
            exit();
    }

    Reference<IPluginFactory> factory()
    {
        const auto getFactory = reinterpret_cast<IPluginFactory* (*)()> (handle.getFunction ("GetPluginFactory"));
        auto* result = getFactory != nullptr ? getFactory() : nullptr;

        if (result == nullptr)
            throw HostError ("the library has no plug-in factory");

        return Reference<IPluginFactory> (result);
    }

private:
    juce::DynamicLibrary handle;

    JUCE_DECLARE_NON_COPYABLE (EnteredModule)
};

template <size_t size>
juce::String toText (const char8 (&text)[size])
{
    // The field may be filled to its last character with no terminator, so the search stops at the
    // array's size.
    return juce::String::fromUTF8 (text, (int) strnlen (text, size));
}

// Overload for wide fields, so that printClass can treat both structs alike. The length is counted
// in UTF-16 units and also stops at the array's end.
template <size_t size>
juce::String toText (const char16 (&text)[size])
{
    size_t length = 0;
    while (length < size && text[length] != 0)
        ++length;

    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)),
                         juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text + length)));
}

juce::String toHex (const TUID id)
{
    // id is a pointer inside the function, so the size comes from the type. Its 16 bytes give 32
    // digits, unbroken because the group size is 0.
    return juce::String::toHexString (id, sizeof (TUID), 0).toUpperCase();
}

// PClassInfo2 and its wide-text twin PClassInfoW have the same fields.
template <typename ClassInfo>
void printClass (int index, const ClassInfo& info, std::ostream& out)
{
    const auto prefix = "class " + std::to_string (index) + ' ';
    out << prefix << "cid: " << toHex (info.cid) << '\n'
        << prefix << "category: " << toText (info.category) << '\n'
        << prefix << "name: " << toText (info.name) << '\n'
        << prefix << "cardinality: " << info.cardinality << '\n'
        << prefix << "class flags: " << info.classFlags << '\n'
        << prefix << "sub categories: " << toText (info.subCategories) << '\n'
        << prefix << "vendor: " << toText (info.vendor) << '\n'
        << prefix << "version: " << toText (info.version) << '\n'
        << prefix << "sdk version: " << toText (info.sdkVersion) << '\n';
}

void printClass (IPluginFactory& factory, bool unicode, int index, std::ostream& out)
{
    if (auto factory3 = unicode ? queryInterface<IPluginFactory3> (factory) : nullptr)
    {
        PClassInfoW info {};
        if (factory3->getClassInfoUnicode (index, &info) == kResultOk)
            return printClass (index, info, out);
    }

    // Reached when the factory is not marked as Unicode, lacks the third interface or fails to
    // describe the class through it.
    if (auto factory2 = queryInterface<IPluginFactory2> (factory))
    {
        PClassInfo2 info {};
        if (factory2->getClassInfo2 (index, &info) == kResultOk)
            return printClass (index, info, out);
    }

    throw HostError ("the factory describes no class " + std::to_string (index));
}
} // namespace

void printVst3Factory (const juce::File& bundle, std::ostream& out)
{
    EnteredModule module (libraryOf (bundle));
    // Declared after module, so it is released first; the factory's code must not be called once
    // the library is closed.
    const auto factory = module.factory();

    PFactoryInfo info {};
    if (factory->getFactoryInfo (&info) != kResultOk)
        throw HostError ("the factory gives no factory information");

    out << "factory vendor: " << toText (info.vendor) << '\n'
        << "factory url: " << toText (info.url) << '\n'
        << "factory email: " << toText (info.email) << '\n'
        << "factory flags: " << info.flags << '\n';

    const auto classes = (int) factory->countClasses();
    out << "classes: " << classes << '\n';

    // A class that cannot be described throws, and the lines printed up to then stay in the
    // output.
    for (int index = 0; index < classes; ++index)
        printClass (*factory, (info.flags & PFactoryInfo::kUnicode) != 0, index, out);
}
