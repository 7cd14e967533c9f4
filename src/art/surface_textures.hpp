#pragma once
// Generated surfaces of a setting: the ground (grass, sand, snow, paving), building facades
// and roofs. The same pixels every run; each repeats seamlessly.

#include "common/mesh_data.hpp"

namespace skv {

enum class GroundLook { grass, alpine, sand, paving };
enum class FacadeLook { offices, sheds };

// `a` and `b`: the ground's two main colours, blended by soft patches.
TextureRef make_ground_texture(GroundLook look, Color a, Color b, int size = 256);
// White walls (the material gives their colour) with four bays of windows across and four
// floors down one repeat, or sheds' ribbed panels with a row of small windows.
TextureRef make_facade_texture(FacadeLook look, int size = 256);
// A flat roof: grey gravel with a few vents.
TextureRef make_roof_texture(int size = 128);

}  // namespace skv
