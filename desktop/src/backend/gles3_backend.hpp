// The toolkit's OpenGL 3 back end built for OpenGL ES 3 (the prebuilt one
// speaks desktop GL and raises errors on an ES context), under names of our
// own so that both can live in the program.
#pragma once

struct ImDrawData;

bool QvGles3_Init(const char* glsl_version);
void QvGles3_Shutdown();
void QvGles3_NewFrame();
void QvGles3_RenderDrawData(ImDrawData* draw_data);
