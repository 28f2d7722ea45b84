#pragma once
// Flags the variant window's pages share with the variant's climate: a modification waiting for
// the climate file to be read again, and the two climate sliders moving together.
extern bool ClimateReloadPending;
extern bool SliderSync;
