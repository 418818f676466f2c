/* Defines an integer and a string with two adjacent spaces. */
int a = 1;
	char *s = "x  y";
