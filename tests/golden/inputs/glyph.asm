; "R", 8 x 16, horizontal, D7-->D0
 DB 00h,00h,7Eh,43h,41h,41h,41h,42h
 DB 7Ch,46h,43h,41h,41h,40h,00h,00h
