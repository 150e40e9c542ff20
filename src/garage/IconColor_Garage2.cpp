/*
 * Paints each icon once, at start, with the store colour at the same position in the list.
 */
#include "garage/IconColor_Garage2.h"

#include "platform/ui/Image.h"
#include "progress/SAVEandLOAD.h"

void IconColor_Garage2::onStart() {
    if (!saveAndLoad) return;
    const hh::Color* colors[12] = {&saveAndLoad->color01, &saveAndLoad->color02, &saveAndLoad->color03,
                                   &saveAndLoad->color04, &saveAndLoad->color05, &saveAndLoad->color06,
                                   &saveAndLoad->color07, &saveAndLoad->color08, &saveAndLoad->color09,
                                   &saveAndLoad->color10, &saveAndLoad->color11, &saveAndLoad->color12};
    // The list may be shorter than twelve or hold empty entries; entries past the twelfth are left
    // alone.
    for (size_t i = 0; i < 12 && i < IconColor.size(); ++i)
        if (IconColor[i]) IconColor[i]->color = *colors[i];
}
