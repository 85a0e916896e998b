// Expansion of a shell's member list (one of the *_ops.h files, named by
// VXOBJ_SHELL_LIST): the public forwarding members, or with
// VXOBJ_SHELL_PROTECTED defined the protected ones.
// No include guard: included once per expansion.
#undef VXOBJ_OP
#undef VXOBJ_OPP
#undef VXOBJ_IMPLONLY
#if defined(VXOBJ_SHELL_PROTECTED)
#define VXOBJ_OP(R, N, P, A, Q)
#define VXOBJ_OPP(R, N, P, A, Q) R N P Q;
#else
#define VXOBJ_OP(R, N, P, A, Q) R N P Q;
#define VXOBJ_OPP(R, N, P, A, Q)
#endif
#define VXOBJ_IMPLONLY(R, N, P, A, Q)
#include VXOBJ_SHELL_LIST
#undef VXOBJ_OP
#undef VXOBJ_OPP
#undef VXOBJ_IMPLONLY
#undef VXOBJ_SHELL_PROTECTED
