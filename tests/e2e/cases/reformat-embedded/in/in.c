/* Two functions returning constants; the first encloses a three-line embedded block. */
int g(){ <? inner
inner line two
?> return 2;}
int h(){return 3;}
