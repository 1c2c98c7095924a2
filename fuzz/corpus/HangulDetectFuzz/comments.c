/* 줄 단위 버퍼: 파일 전체를 한 번에 읽고 줄 경계만 기록한다. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* 한 줄의 시작 위치와 길이 */
struct line {
    size_t start;   /* 버퍼 안에서의 시작 위치 */
    size_t length;  /* 줄 바꿈 문자를 뺀 길이 */
};

/* 줄 바꿈의 종류를 세어서 가장 많은 쪽을 돌려준다. */
static int count_breaks(const char *text, size_t size)
{
    size_t crlf = 0, lf = 0, cr = 0;
    for (size_t i = 0; i < size; ++i) {
        if (text[i] == '\r') {
            if (i + 1 < size && text[i + 1] == '\n') { ++crlf; ++i; }
            else ++cr;                  /* 맥 형식 */
        } else if (text[i] == '\n') {
            ++lf;                       /* 유닉스 형식 */
        }
    }
    if (crlf >= lf && crlf >= cr) return 0;   /* 도스 형식이 가장 많음 */
    return lf >= cr ? 1 : 2;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "사용법: %s 파일이름\n", argv[0]);
        return 2;
    }
    FILE *in = fopen(argv[1], "rb");
    if (!in) {
        perror("파일을 열 수 없습니다");
        return 1;
    }
    /* 파일 크기를 알아낸 뒤 한 번에 읽는다. */
    fseek(in, 0, SEEK_END);
    long size = ftell(in);
    rewind(in);
    char *text = malloc(size > 0 ? (size_t)size : 1);
    if (!text || fread(text, 1, (size_t)size, in) != (size_t)size) {
        fprintf(stderr, "읽기 오류\n");
        return 1;
    }
    fclose(in);
    printf("줄 바꿈 형식: %d\n", count_breaks(text, (size_t)size));
    free(text);   /* 메모리 해제 */
    return 0;
}
