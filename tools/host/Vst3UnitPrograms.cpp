/*
 * Follows the chain from the hosted instance to its VST3 component, to the unit interface, to the
 * root unit's program list and its names. If the component, the interface or the list is not
 * found, the result is an empty array, not an error.
 */
#include "Vst3UnitPrograms.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wzero-as-null-pointer-constant",
                                     "-Wold-style-cast", "-Wextra-semi")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace
{
namespace Vst = Steinberg::Vst;

Vst::IComponent* findComponent (const juce::AudioPluginInstance& instance)
{
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        // Called only for VST3 instances, so the pointer stays null for other formats. It is
        // borrowed from the instance and is not released here.
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Vst::IComponent* component = nullptr;
    };

    ComponentFinder finder;
    instance.getExtensions (finder);
    return finder.component;
}

juce::String toJuceString (const Vst::String128 text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

Vst::ProgramListID rootUnitProgramList (Vst::IUnitInfo& units)
{
    for (Steinberg::int32 i = 0; i < units.getUnitCount(); ++i)
    {
        Vst::UnitInfo unit {};

        if (units.getUnitInfo (i, unit) == Steinberg::kResultOk && unit.id == Vst::kRootUnitId)
            return unit.programListId;
    }

    // This ID stands for no list, so the search in programNames is expected to match nothing and
    // return an empty array.
    return Vst::kNoProgramListId;
}

juce::StringArray programNames (Vst::IUnitInfo& units, Vst::ProgramListID listId)
{
    for (Steinberg::int32 i = 0; i < units.getProgramListCount(); ++i)
    {
        Vst::ProgramListInfo list {};

        if (units.getProgramListInfo (i, list) != Steinberg::kResultOk || list.id != listId)
            continue;

        juce::StringArray names;

        for (Steinberg::int32 program = 0; program < list.programCount; ++program)
        {
            Vst::String128 name {};
            // A name that cannot be read becomes an empty entry, so later names keep their program
            // index.
            names.add (units.getProgramName (list.id, program, name) == Steinberg::kResultOk ? toJuceString (name)
                                                                                             : juce::String());
        }

        return names;
    }

    return {};
}
} // namespace

juce::StringArray readVst3UnitProgramNames (const juce::AudioPluginInstance& instance)
{
    auto* component = findComponent (instance);

    if (component == nullptr)
        return {};

    Vst::IUnitInfo* units = nullptr;

    if (component->queryInterface (Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)) != Steinberg::kResultOk
        || units == nullptr)
        return {};

    // The names are copied into JUCE strings before the interface is released, which gives back
    // the reference that queryInterface added.
    const auto names = programNames (*units, rootUnitProgramList (*units));
    units->release();
    return names;
}
