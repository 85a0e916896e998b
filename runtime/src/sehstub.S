# Landing point of a translated structured exception (see sehtrans.cpp).
#
# The vectored handler enters here as if the faulting instruction had made a
# call: [rsp] holds fault + 1 and rcx the exception code. The unwind data
# below lets the C++ unwinder walk from the throw back into the faulting
# function; the frame pointer restores the stack pointer whatever alignment
# the faulting code had.
    .text
    .globl  gxcore_se_raise
    .def    gxcore_se_raise; .scl 2; .type 32; .endef
    .seh_proc gxcore_se_raise
gxcore_se_raise:
    pushq   %rbp
    .seh_pushreg %rbp
    movq    %rsp, %rbp
    .seh_setframe %rbp, 0
    .seh_endprologue
    andq    $-16, %rsp
    subq    $32, %rsp               # shadow space of the callee
    call    GXCoreRaiseSystemFailure
    int3                            # never returns
    .seh_endproc
