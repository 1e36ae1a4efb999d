// The memory of a software GL driver's shader compiler: Mesa's llvmpipe compiles every shader
// with LLVM, whose code (about 57 MB of libLLVM) stays resident once a shader has been built,
// though nothing runs it until the next one. The pages are the library file's own, unchanged,
// so they can be handed back to the kernel and come back from its cache on the next compile.
#pragma once

namespace st::gl {

/// Hands back the resident pages of the compiler's code (libLLVM's executable mappings); does
/// nothing where no such library is loaded (a GPU's driver) or on systems without /proc.
void hand_back_compiler_code();
/// How much of the compiler's code is resident now, in kB (0 where none is loaded).
long compiler_code_resident_kb();

}  // namespace st::gl
