! Small decimal kernels in SH code, placed at the entry addresses of their
! call stubs (image offset = entry - 0xA0010000), for the differential test
! against the native routines. Regenerate the bytes with regen_sh_bytes.sh.
!
! Arguments as the stubs place them: R4 and R5 hold the addresses of 12-byte
! or 14-byte argument windows (long accesses big-endian, word accesses at
! the exponent word host order, the indexed byte at offset 12 the sign byte)
! or of a host word (host order). Results that the stubs return are in R0.

    .text
    .align 2
image_start:

! ---- 0xA0010000 widen: 12-byte value at R4 -> 14-byte value at R5
    .org 0x0000
k_widen:
    mov.l @r4,r1
    mov.l r1,@r5
    mov.l @(4,r4),r1
    mov.l r1,@(4,r5)
    mov #0,r1
    mov.l r1,@(8,r5)
    mov.w @(10,r4),r0
    rts
    mov.w r0,@(12,r5)

! ---- 0xA001001A narrow without rounding: 14-byte value at R4 -> 12-byte value at R5
    .org 0x001A
k_narrow:
    mov.l @r4,r1
    mov.l r1,@r5
    mov.l @(4,r4),r1
    mov.l r1,@(4,r5)
    mov.w @(12,r4),r0
    mov.w r0,@(10,r5)
    mov #0,r0
    rts
    mov.w r0,@(8,r5)

! ---- 0xA0010180 class code of a 12-byte value
    .org 0x0180
k_class12:
    mov.b @r4,r1
    mov.w @(10,r4),r0
    bra k_class_body
    extu.w r0,r2

! ---- 0xA00101D0 class code of a 14-byte value; the sign byte read indexed
    .org 0x01D0
k_class14:
    mov.b @r4,r1
    mov #12,r0
    mov.b @(r0,r4),r2
    extu.b r2,r2
    bra k_class_body
    shll8 r2

! ---- 0xA0010220 negate an exponent word at R4 (host word)
    .org 0x0220
k_negate:
    mov.l 1f,r0
    jmp @r0
    nop
    .align 2
1:  .long k_negate_body - image_start + 0xA0010000

! Class code from byte 0 (R1) and the exponent word or its high byte << 8
! (R2): 4 ordinary or zero, 0xF0 error, 1 marker 0xA, 0 marker 0x9, 2 or 3
! marker 0x4 positive or negative, 5 other markers.
    .org 0x0240
k_class_body:
    extu.b r1,r0
    shlr2 r0
    shlr2 r0
    tst r0,r0
    bt/s 9f
    mov #4,r3
    cmp/eq #15,r0
    bt/s 9f
    mov.w 8f,r3
    cmp/eq #10,r0
    bt/s 9f
    mov #1,r3
    cmp/eq #9,r0
    bt/s 9f
    mov #0,r3
    cmp/eq #4,r0
    bf/s 9f
    mov #5,r3
    mov.w 7f,r1
    cmp/hs r1,r2
    movt r3
    add #2,r3
9:  rts
    mov r3,r0
7:  .word 0x5000
8:  .word 0x00F0

! ---- 0xA0010F9C absolute value of an exponent word at R4 (host word)
    .org 0x0F9C
k_abs:
    mov.l 1f,r0
    jmp @r0
    nop
    .align 2
1:  .long k_abs_body - image_start + 0xA0010000

! ---- 0xA001114A compare two 12-byte values: 1 equal, 2 first smaller, 4 first greater
    .org 0x114A
k_compare:
    bra k_compare_body
    nop

! ---- 0xA00111B4 sign class of a 12-byte value: 1 zero, 2 negative, 4 positive
    .org 0x11B4
k_signclass12:
    mov.w @(10,r4),r0
    bra k_signclass_body
    extu.w r0,r1

! ---- 0xA00111D0 sign class of a 14-byte value
    .org 0x11D0
k_signclass14:
    mov #12,r0
    mov.w @(r0,r4),r1
    bra k_signclass_body
    extu.w r1,r1

! ---- 0xA0011218 zero test of a 12-byte value: 1 when the exponent word is 0, else 6
    .org 0x1218
k_zerotest:
    mov.w @(10,r4),r0
    extu.w r0,r0
    tst r0,r0
    mov #6,r0
    bf 1f
    mov #1,r0
1:  rts
    nop

! ---------------------------------------------------------------- bodies
    .org 0x1240
k_abs_body:
    mov.w @r4,r0
    extu.w r0,r0
    mov #80,r1
    shll8 r1
    cmp/hs r1,r0
    bf 1f
    sub r1,r0
    mov.w r0,@r4
1:  rts
    nop

! 0 stays 0; a negative sign code becomes positive and the reverse.
k_negate_body:
    mov.w @r4,r0
    extu.w r0,r0
    tst r0,r0
    bt 9f
    mov #80,r1
    shll8 r1
    cmp/hs r1,r0
    bt/s 1f
    sub r1,r0
    add r1,r0
    add r1,r0
1:  mov.w r0,@r4
9:  rts
    nop

! R1 = exponent word.
k_signclass_body:
    tst r1,r1
    bt/s 9f
    mov #1,r0
    mov #80,r2
    shll8 r2
    cmp/hs r2,r1
    bt/s 9f
    mov #2,r0
    mov #4,r0
9:  rts
    nop

! Sign of the 12-byte value at R6: R0 = 0 when it counts as zero (exponent
! word 0 or 0x5000, or bytes 0-9 all zero), -1 negative, 1 positive.
k_sign_of:
    mov.w @(10,r6),r0
    extu.w r0,r1
    tst r1,r1
    bt 8f
    mov #80,r2
    shll8 r2
    cmp/eq r2,r1
    bt 8f
    mov.l @r6,r3
    mov.l @(4,r6),r0
    or r0,r3
    mov.l @(8,r6),r0
    shlr16 r0
    or r0,r3
    tst r3,r3
    bt 8f
    cmp/hs r2,r1
    bt/s 9f
    mov #-1,r0
    rts
    mov #1,r0
8:  rts
    mov #0,r0
9:  rts
    nop

k_compare_body:
    sts.l pr,@-r15
    mov r4,r6
    bsr k_sign_of
    nop
    mov r0,r7
    mov r5,r6
    bsr k_sign_of
    nop
    mov r0,r8
    lds.l @r15+,pr
    cmp/eq r7,r8
    bt 1f
    cmp/gt r8,r7
    bt/s 7f
    mov #4,r0
    rts
    mov #2,r0
1:  tst r7,r7
    bt/s 7f
    mov #1,r0
    ! same sign, not zero: exponent words, then bytes 0-9 in memory order
    mov.w @(10,r4),r0
    extu.w r0,r1
    mov.w @(10,r5),r0
    extu.w r0,r2
    cmp/eq r1,r2
    bf 2f
    mov.l @r4,r1
    mov.l @r5,r2
    cmp/eq r1,r2
    bf 2f
    mov.l @(4,r4),r1
    mov.l @(4,r5),r2
    cmp/eq r1,r2
    bf 2f
    mov.l @(8,r4),r1
    shlr16 r1
    mov.l @(8,r5),r2
    shlr16 r2
    cmp/eq r1,r2
    bt/s 7f
    mov #1,r0
2:  cmp/hi r2,r1
    movt r0
    cmp/pz r7
    bt 3f
    xor #1,r0
3:  tst r0,r0
    bt/s 7f
    mov #2,r0
    mov #4,r0
7:  rts
    nop

! Digits of the 14-byte value at R4 (bytes 0-11 as three eight-digit words)
! plus (R6 = 1) or minus (R6 = 0) those of the one at R5, through the adder
! unit, lowest word first; the next words take the kept carry. R0 = the
! carry or borrow out.
k_add24:
    mov.l 1f,r1
    mov.l 2f,r2
    mov.l 3f,r3
    mov.l 4f,r7
    mov r6,r0
    and #1,r0
    mov r0,r6
    mov.l @(8,r4),r0
    mov.l r0,@r2
    mov.l @(8,r5),r0
    mov.l r0,@r3
    mov.l r6,@r1
    mov.l @r7,r0
    mov.l r0,@(8,r4)
    mov r6,r0
    or #2,r0
    mov r0,r6
    mov.l @(4,r4),r0
    mov.l r0,@r2
    mov.l @(4,r5),r0
    mov.l r0,@r3
    mov.w r6,@r1
    mov.l @r7,r0
    mov.l r0,@(4,r4)
    mov.l @r4,r0
    mov.l r0,@r2
    mov.l @r5,r0
    mov.l r0,@r3
    mov.w r6,@r1
    mov.l @r7,r0
    mov.l r0,@r4
    mov.l @r1,r0
    shlr8 r0
    shlr2 r0
    shlr2 r0
    rts
    and #1,r0
    .align 2
1:  .long 0xA44C0010
2:  .long 0xA44C0014
3:  .long 0xA44C0018
4:  .long 0xA44C001C

image_end:
