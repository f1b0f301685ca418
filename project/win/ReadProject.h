#pragma once
#include <memory>
#include <string>

#include "core/Component.h"
#include "core/Form.h"

namespace orb {

// Where start-up found the project.
struct ProjectLocation {
    std::wstring path;
    bool appended = false;
    uint32_t offset = 0;
};

enum class ProjectRead { Missing, Read, Broken };

// Reads the container at the location into root. Missing or unreadable files
// leave root as it was; a broken project may leave part of itself in it.
// Never throws.
ProjectRead ReadProjectInto(const ProjectLocation& location, CustomForm& root, const ClassRegistry& registry);

// Reads the container at the location into the form. A broken project leaves
// nothing of itself: the form is replaced by a fresh one from makeDefault.
template <class Form, class MakeDefault>
void ReadProject(const ProjectLocation& location, std::unique_ptr<Form>& form, const ClassRegistry& registry,
                 const MakeDefault& makeDefault) {
    if (ReadProjectInto(location, *form, registry) != ProjectRead::Broken) return;
    form.reset();
    form = makeDefault();
}

// Looks for a container appended to the program file.
ProjectLocation FindAppendedProjectIn(const std::wstring& programPath);

}  // namespace orb
