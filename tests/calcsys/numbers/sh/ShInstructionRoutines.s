! Test routines of the instruction interpreter: one routine per label, each
! ending with its RTS. Assembled big-endian at 0 and loaded at 0xA0010000;
! regenerate the bytes with regen_sh_bytes.sh. The expected registers and
! memory of each routine are in ShInstructionTest.cpp.
!
! Addresses: 0x80302000 + n is byte n of the scratch RAM (literals only).

    .text
    .align 2
image_start:

! ---------------------------------------------------------------- data moves

t_mov_rr:
    mov r1,r2
    rts
    nop

t_mov_imm:
    mov #-2,r3
    rts
    mov #127,r4

t_mov_at_rn:
    mov.l 1f,r1
    mov.b r2,@r1
    mov r1,r5
    add #2,r5
    mov.w r3,@r5
    mov r1,r6
    add #4,r6
    mov.l r4,@r6
    mov.b @r1,r7
    mov.w @r5,r8
    mov.l @r6,r9
    rts
    nop
    .align 2
1:  .long 0x80302010

t_mov_predec:
    mov.l 1f,r1
    mov.l r4,@-r1
    mov.w r3,@-r1
    mov.b r2,@-r1
    rts
    nop
    .align 2
1:  .long 0x80302020

t_mov_postinc:
    mov.l 1f,r1
    mov.b @r1+,r2
    mov.w @r1+,r3
    mov.l @r1+,r4
    rts
    nop
    .align 2
1:  .long 0x80302030

t_mov_postinc_same:
    mov.l @r4+,r4
    mov.b @r5+,r5
    mov.w @r6+,r6
    rts
    nop

t_mov_r0_index:
    mov.l 1f,r1
    mov #4,r0
    mov.b r2,@(r0,r1)
    mov #6,r0
    mov.w r3,@(r0,r1)
    mov #8,r0
    mov.l r4,@(r0,r1)
    mov #4,r0
    mov.b @(r0,r1),r5
    mov #6,r0
    mov.w @(r0,r1),r6
    mov #8,r0
    mov.l @(r0,r1),r7
    rts
    nop
    .align 2
1:  .long 0x80302050

t_mov_disp:
    mov.l 1f,r1
    mov.l r2,@(4,r1)
    mov.l @(4,r1),r3
    mov r4,r0
    mov.b r0,@(1,r1)
    mov.w r0,@(2,r1)
    mov.b @(1,r1),r0
    mov r0,r5
    mov.w @(2,r1),r0
    rts
    nop
    .align 2
1:  .long 0x80302060

t_mov_gbr:
    mov.l 1f,r1
    ldc r1,gbr
    mov r2,r0
    mov.b r0,@(1,gbr)
    mov.w r0,@(2,gbr)
    mov.l r0,@(4,gbr)
    mov.b @(1,gbr),r0
    mov r0,r3
    mov.w @(2,gbr),r0
    mov r0,r4
    mov.l @(4,gbr),r0
    stc gbr,r5
    rts
    nop
    .align 2
1:  .long 0x80302040

t_mov_pc:
    mov.w 2f,r1
    mov.l 1f,r2
    mov.l 3f,r3
    mov.l 4f,r4
    mov.l 5f,r5
    mov.l 6f,r6
    mov.l 7f,r7
    mov.l 8f,r8
    mov.l 9f,r9
    mov.l 10f,r10
    mov.l 11f,r11
    mov.l 12f,r12
    rts
    nop
2:  .word 0x8001
    .align 2
1:  .long 0x12345678
3:  .long 0xA44C001C
4:  .long 0x00009991
5:  .long 0x80302004
6:  .long 0xA0010010
7:  .long 0xA44C0010
8:  .long 0xA44C0014
9:  .long 0xA44C0018
10: .long 0x80302000
11: .long 0xA001451C
12: .long 0x80302072

! MOVA gives the image address of a place; long reads of the image through a
! register translate RAM addresses from 0x80302004 on, not the first four.
t_mova:
    mova t_mova_data,r0
    mov.l @r0,r1
    mov.l @(4,r0),r2
    mov.l @(8,r0),r3
    mov r0,r6
    add #12,r6
    mov.w @r6,r4
    mov.b @r6,r5
    rts
    nop
    .align 2
t_mova_data:
    .long 0x80302004
    .long 0x80302000
    .long 0x12345678
    .word 0xFEDC
    .word 0

t_movt_swap:
    sett
    movt r1
    clrt
    movt r2
    swap.b r3,r4
    swap.w r3,r5
    mov r6,r7
    xtrct r3,r7
    rts
    nop

! ---------------------------------------------------------------- arithmetic

t_add:
    add r1,r2
    add #-3,r3
    add #100,r4
    rts
    nop

t_addc:
    clrt
    addc r2,r0
    addc r3,r1
    movt r4
    rts
    nop

t_addv:
    addv r1,r2
    movt r3
    addv r4,r5
    movt r6
    rts
    nop

t_sub:
    sub r1,r2
    clrt
    subc r4,r3
    subc r6,r5
    movt r7
    subv r8,r9
    movt r10
    subv r11,r12
    movt r13
    rts
    nop

t_neg:
    neg r1,r2
    clrt
    negc r3,r4
    negc r5,r6
    movt r7
    clrt
    negc r5,r8
    movt r9
    rts
    nop

t_dt:
    mov #0,r2
1:  add #3,r2
    dt r1
    bf 1b
    movt r3
    rts
    nop

t_ext:
    exts.b r1,r2
    exts.w r1,r3
    extu.b r1,r4
    extu.w r1,r5
    rts
    nop

! ---------------------------------------------------------------- compare

t_cmp:
    cmp/eq r1,r2
    movt r3
    cmp/ge r1,r2
    movt r4
    cmp/gt r2,r1
    movt r5
    cmp/hi r2,r1
    movt r6
    cmp/hs r1,r1
    movt r7
    cmp/pl r1
    movt r8
    cmp/pz r2
    movt r9
    mov #-5,r0
    cmp/eq #-5,r0
    movt r10
    cmp/str r11,r12
    movt r13
    cmp/str r11,r14
    movt r14
    rts
    nop

t_cmp_more:
    cmp/eq r1,r1
    movt r3
    cmp/ge r1,r1
    movt r4
    cmp/gt r1,r1
    movt r5
    cmp/hi r1,r1
    movt r6
    cmp/hs r2,r1
    movt r7
    cmp/pl r2
    movt r8
    cmp/pz r1
    movt r9
    rts
    nop

! ---------------------------------------------------------------- logic

t_logic:
    mov r2,r3
    and r1,r3
    mov r2,r4
    or r1,r4
    mov r2,r5
    xor r1,r5
    tst r1,r2
    movt r6
    not r1,r7
    tst r1,r7
    movt r8
    mov #-1,r0
    and #60,r0
    mov r0,r9
    or #129,r0
    mov r0,r10
    xor #255,r0
    mov r0,r11
    tst #66,r0
    movt r12
    tst #129,r0
    movt r13
    rts
    nop

t_logic_gbr:
    mov.l 1f,r1
    ldc r1,gbr
    mov #1,r0
    and.b #15,@(r0,gbr)
    or.b #128,@(r0,gbr)
    xor.b #255,@(r0,gbr)
    tst.b #128,@(r0,gbr)
    movt r2
    tst.b #1,@(r0,gbr)
    movt r3
    rts
    nop
    .align 2
1:  .long 0x80302070

t_tas:
    tas.b @r1
    movt r2
    add #1,r1
    tas.b @r1
    movt r3
    rts
    nop

! ---------------------------------------------------------------- shifts and rotates

t_shift:
    mov r1,r2
    shal r2
    movt r3
    mov r1,r4
    shar r4
    movt r5
    mov r1,r6
    shll r6
    mov r1,r7
    shlr r7
    movt r8
    mov r1,r9
    shll2 r9
    mov r1,r10
    shll8 r10
    mov r1,r11
    shll16 r11
    mov r1,r12
    shlr2 r12
    mov r1,r13
    shlr8 r13
    mov r1,r14
    shlr16 r14
    rts
    nop

t_rotate:
    mov r1,r2
    rotl r2
    movt r3
    mov r1,r4
    rotr r4
    movt r5
    clrt
    mov r1,r6
    rotcl r6
    rotcl r6
    movt r7
    clrt
    mov r1,r8
    rotcr r8
    rotcr r8
    movt r9
    rts
    nop

t_shld:
    mov #-32,r0
    mov r1,r2
    shld r0,r2
    mov #-4,r0
    mov r1,r3
    shld r0,r3
    mov #28,r0
    mov r1,r4
    shld r0,r4
    mov #32,r0
    mov r1,r5
    shld r0,r5
    mov #-33,r0
    mov r1,r6
    shld r0,r6
    rts
    nop

t_shad:
    mov #-32,r0
    mov r1,r2
    shad r0,r2
    mov #-4,r0
    mov r1,r3
    shad r0,r3
    mov #4,r0
    mov r1,r4
    shad r0,r4
    mov #-31,r0
    mov r1,r5
    shad r0,r5
    mov #-64,r0
    mov r7,r6
    shad r0,r6
    rts
    nop

! ---------------------------------------------------------------- multiply and divide

t_mul:
    mul.l r1,r2
    sts macl,r3
    muls.w r1,r2
    sts macl,r4
    mulu.w r1,r2
    sts macl,r5
    dmuls.l r1,r2
    sts mach,r6
    sts macl,r7
    dmulu.l r1,r2
    sts mach,r8
    sts macl,r9
    rts
    nop

t_macl:
    mac.l @r1+,@r2+
    mac.l @r1+,@r2+
    sts mach,r3
    sts macl,r4
    rts
    nop

t_macw:
    mac.w @r1+,@r2+
    mac.w @r1+,@r2+
    sts mach,r3
    sts macl,r4
    rts
    nop

! R1 (32 bits) / R0 (16 bits) = R1 (16 bits), unsigned.
t_div_u16:
    shll16 r0
    div0u
    .rept 16
    div1 r0,r1
    .endr
    rotcl r1
    extu.w r1,r1
    rts
    nop

! R1:R2 (64 bits) / R0 (32 bits) = R2 (32 bits), unsigned.
t_div_u64:
    div0u
    .rept 32
    rotcl r2
    div1 r0,r1
    .endr
    rotcl r2
    rts
    nop

! R1 (16 bits) / R0 (16 bits) = R1 (16 bits), signed.
t_div_s16:
    shll16 r0
    exts.w r1,r1
    xor r2,r2
    mov r1,r3
    rotcl r3
    subc r2,r1
    div0s r0,r1
    .rept 16
    div1 r0,r1
    .endr
    exts.w r1,r1
    rotcl r1
    addc r2,r1
    exts.w r1,r1
    rts
    nop

! ---------------------------------------------------------------- branches

t_bt_bf:
    mov #0,r1
    bt 1f
    add #1,r1
1:  bf 2f
    add #2,r1
2:  rts
    nop

t_bts:
    mov #0,r1
    bt/s 1f
    add #1,r1
    add #16,r1
1:  rts
    nop

t_bfs:
    mov #0,r1
    bf/s 1f
    add #1,r1
    add #16,r1
1:  rts
    nop

t_bra:
    mov #0,r1
    bra 1f
    add #1,r1
    add #16,r1
1:  rts
    add #2,r1

t_bsr:
    sts.l pr,@-r15
    mov #0,r1
    bsr 1f
    add #1,r1
    add #4,r1
    lds.l @r15+,pr
    rts
    nop
1:  rts
    add #16,r1

t_bsr_pr:
    sts.l pr,@-r15
t_bsr_pr_call:
    bsr 1f
    nop
    lds.l @r15+,pr
    rts
    nop
1:  sts pr,r2
    rts
    nop

! An inner return with PR = 0 reaches PC = 4, which ends the run.
t_pc4:
    bsr 1f
    nop
    mov #1,r1
    rts
    nop
1:  mov #0,r0
    lds r0,pr
    rts
    mov #2,r2

t_braf:
    mov #0,r1
    mov.l 3f,r0
1:  braf r0
    add #1,r1
    add #16,r1
2:  rts
    add #2,r1
    .align 2
3:  .long 2b-1b-4

t_bsrf:
    sts.l pr,@-r15
    mov #0,r1
    mov.l 3f,r0
1:  bsrf r0
    add #1,r1
    add #4,r1
    lds.l @r15+,pr
    rts
    nop
2:  rts
    add #16,r1
    .align 2
3:  .long 2b-1b-4

t_jmp:
    mov #0,r1
    mov.l 3f,r0
    jmp @r0
    add #1,r1
    add #16,r1
2:  rts
    add #2,r1
    .align 2
3:  .long 2b - image_start + 0xA0010000

t_jsr:
    sts.l pr,@-r15
    mov #0,r1
    mov.l 3f,r0
t_jsr_call:
    jsr @r0
    add #1,r1
    add #4,r1
    lds.l @r15+,pr
    rts
    nop
2:  sts pr,r2
    rts
    add #16,r1
    .align 2
3:  .long 2b - image_start + 0xA0010000

t_rts_slot:
    rts
    mov #7,r1

! A PC-relative load in a delay slot uses the slot's own address.
t_slot_literal:
    bra 1f
    mov.l 2f,r1
    nop
1:  rts
    mov.w 3f,r2
    .align 2
2:  .long 0x13572468
3:  .word 0x1234
    .word 0

! ---------------------------------------------------------------- system

t_flags:
    sett
    movt r1
    clrt
    movt r2
    sets
    stc sr,r3
    clrs
    stc sr,r4
    lds r5,mach
    lds r6,macl
    clrmac
    sts mach,r7
    sts macl,r8
    rts
    nop

t_ldc_stc:
    ldc r1,sr
    stc sr,r2
    movt r3
    ldc r4,gbr
    stc gbr,r5
    ldc r4,vbr
    stc vbr,r6
    ldc r4,ssr
    stc ssr,r7
    ldc r4,spc
    stc spc,r8
    ldc r4,r0_bank
    ldc r1,r7_bank
    stc r0_bank,r9
    stc r7_bank,r10
    lds r4,pr
    sts pr,r11
    rts
    nop

t_ldc_stc_l:
    stc.l sr,@-r15
    stc.l gbr,@-r15
    stc.l vbr,@-r15
    stc.l ssr,@-r15
    stc.l spc,@-r15
    stc.l r3_bank,@-r15
    sts.l mach,@-r15
    sts.l macl,@-r15
    sts.l pr,@-r15
    ldc.l @r15+,r5_bank
    ldc.l @r15+,spc
    ldc.l @r15+,ssr
    ldc.l @r15+,vbr
    ldc.l @r15+,gbr
    lds.l @r15+,macl
    lds.l @r15+,mach
    ldc.l @r15+,r6_bank
    ldc.l @r15+,sr
    rts
    nop

! Instructions and encodings that are executed as no operation.
t_nops:
    nop
    sleep
    ldtlb
    trapa #5
    pref @r1
    movca.l r0,@r1
    fadd fr1,fr2
    .word 0xFFFD
    .word 0x0000
    .word 0x0001
    .word 0x2003
    .word 0x3009
    .word 0x8200
    .word 0x002B
    rts
    nop

! ---------------------------------------------------------------- windows through R4 and R5

! The sign byte of a 14-byte value in R4: read with the indexed byte form at
! offset 12 (the high byte of the host-order exponent word), made positive and
! written back; then the exponent word read as a word, the first digits read
! as a long, and both stored into the 12-byte value in R5.
t_window_sign:
    mov #12,r0
    mov.b @(r0,r4),r1
    add #-80,r1
    mov.b r1,@(r0,r4)
    mov.w @(12,r4),r0
    mov r0,r3
    mov.l @r4,r6
    mov.l r6,@r5
    mov.w r0,@(10,r5)
    rts
    nop

! The adder unit through its literal addresses: 99,999,999 + 1 (control 1),
! then 0 + 0 with the kept carry (control 3, written as a word).
t_adder:
    mov.l 1f,r1
    mov.l 2f,r2
    mov.l 3f,r3
    mov.l 4f,r4
    mov.l 5f,r5
    mov.l r5,@r2
    mov #1,r5
    mov.l r5,@r3
    mov.l r5,@r1
    mov.l @r4,r6
    mov.l @r1,r7
    mov #0,r5
    mov.l r5,@r2
    mov.l r5,@r3
    mov #3,r5
    mov.w r5,@r1
    mov.l @r4,r8
    mov.l @r1,r9
    rts
    nop
    .align 2
1:  .long 0xA44C0010
2:  .long 0xA44C0014
3:  .long 0xA44C0018
4:  .long 0xA44C001C
5:  .long 0x99999999

! ---------------------------------------------------------------- failures

t_loop:
    bra t_loop
    nop

t_stray_jmp:
    mov.l 1f,r0
    jmp @r0
    nop
    .align 2
1:  .long 0x12345678

t_stray_braf:
    mov.l 1f,r0
    braf r0
    nop
    .align 2
1:  .long 0x00100000

t_odd_pc:
    mov #1,r0
    braf r0
    nop

t_stray_read:
    mov.l 1f,r1
    mov.l @r1,r2
    rts
    nop
    .align 2
1:  .long 0x40000000

t_stray_gbr:
    mov #0,r0
    ldc r0,gbr
    mov.l @(0,gbr),r0
    rts
    nop

t_ram_edge:
    mov.l 1f,r1
    mov.l r2,@r1
    rts
    nop
    .align 2
1:  .long 0x80302070

t_image_write:
    mova 1f,r0
    mov.l r1,@r0
    rts
    nop
    .align 2
1:  .long 0x11111111

t_stack_under:
    mov #0,r15
    mov.l r1,@-r15
    rts
    nop

t_stack_over:
    mov.l @r15+,r1
    mov.l @r15+,r2
    rts
    nop

t_slot_branch:
    bra 1f
    .word 0xA000
1:  rts
    nop

image_end:
